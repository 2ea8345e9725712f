#pragma once
// A debugging reactor: logs trigger entries and collisions, and raises its
// event on every collision after the first.

#include "platform/scene/Component.hpp"
#include "platform/signal/BoundEvent.hpp"

namespace ff {

class TriggerReaction : public Component {
  public:
    static void Describe(TypeBuilder<TriggerReaction>& type);

    BoundEvent boundEvent;
    int32_t i = 0;  // collisions so far

  protected:
    void WhenTriggerEntered(SceneObject& other) override;
    void WhenCollisionBegins(const Collision& collision) override;
};

}  // namespace ff
