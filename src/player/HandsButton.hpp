#pragma once
// The player's punching control: a touch area with an on-screen joystick on
// the same object. A press chooses a fist (by where the enemy stands, or by
// the drag direction read from the joystick) and pulls it every frame; the
// release throws it.

#include "combat/ShpereFist.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/NodeRef.hpp"
#include "platform/signal/Signal.hpp"
#include "platform/ui/PointerHandler.hpp"

namespace ff {

class ShpereFist;
class Joystick;

class HandsButton : public Component, public PointerHandler {
  public:
    static void Describe(TypeBuilder<HandsButton>& type);

    Signal<> PointerUpHandler;    // after each release that threw a punch
    Signal<> PointerDownHandler;  // after each press

    bool selectHandByMoving = false;
    bool inversLeftRight = false;
    Ref<ShpereFist> rightFist;
    Ref<ShpereFist> leftFist;
    NodeRef enemy;
    NodeRef player;

    void SetForces(float pull, float punch);

    void WhenPointerDown(const PointerEvent& event) override;
    void WhenDragged(const PointerEvent&) override {}
    void WhenPointerUp(const PointerEvent& event) override;

    ShpereFist* CurrentFist() const { return currentFist.Get(); }
    float PullForce() const { return pullForce; }
    float PunchForce() const { return punchForce; }

  protected:
    void BeforeFirstFrame() override;

  private:
    Sequence Pulling();
    void ChooseByPosition();
    float Horizontal() const;

    Ref<ShpereFist> currentFist;
    float pullForce = 0.0f;
    float punchForce = 0.0f;
    Ref<Joystick> joystick;
};

}  // namespace ff
