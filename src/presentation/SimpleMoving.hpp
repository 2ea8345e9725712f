#pragma once
// Moves its object in a straight line for a while once started, optionally
// destroying it at the end. Each StartMoving starts a further, independent run.

#include "platform/scene/Component.hpp"

namespace ff {

class SimpleMoving : public Component {
  public:
    static void Describe(TypeBuilder<SimpleMoving>& type);

    Vec3 direction;      // in the object's own axes
    float time = 0.0f;   // seconds of movement
    float speed = 0.0f;  // units per second
    bool destroyAfterMoving = false;

    void StartMoving();

  private:
    Sequence Moving();
};

}  // namespace ff
