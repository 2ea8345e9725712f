#pragma once
// Walks a fighter's body with the on-screen joystick every frame; keys E and
// Q pull (held) and throw (released) the right and the left fist.

#include "platform/scene/Component.hpp"

namespace ff {

class Body;
class Joystick;
class ShpereFist;

class SphereInputController : public Component {
  public:
    static void Describe(TypeBuilder<SphereInputController>& type);

    float movingSpeed = 0.0f;  // factor of the joystick axes (the body applies its own too)
    Ref<Joystick> joystick;
    Ref<Body> body;
    Ref<ShpereFist> rightHand;
    Ref<ShpereFist> leftHand;
    float pullForce = 0.0f;
    float punchForce = 0.0f;

  protected:
    void EveryFrame() override;
};

}  // namespace ff
