#pragma once
// A one-shot trigger: the first entry of an object with the target tag
// raises the event after a delay of real seconds, and optionally destroys
// this object. Later entries are ignored.

#include <string>

#include "platform/scene/Component.hpp"
#include "platform/signal/BoundEvent.hpp"

namespace ff {

class TriggerWithBoundEvent : public Component {
  public:
    static void Describe(TypeBuilder<TriggerWithBoundEvent>& type);

    BoundEvent _event;
    std::string targetTag;
    float delay = 0.0f;  // real seconds, so it fires while the game is frozen too
    bool destroy = false;
    bool isTouched = false;

  protected:
    void WhenTriggerEntered(SceneObject& other) override;

  private:
    Sequence Waiting();
};

}  // namespace ff
