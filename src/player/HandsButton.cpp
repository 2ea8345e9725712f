/*
 * Turns one touch into a pull and a punch of one of two fists. The press and the Pulling sequence
 * share `currentFist` with the release: the press fills it at once by position, or the sequence
 * fills it when the joystick leaves its dead zone. A release with a chosen fist throws it, ends
 * the sequence and clears the choice.
 */
#include "player/HandsButton.hpp"

#include <cmath>

#include "combat/ShpereFist.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

void HandsButton::Describe(TypeBuilder<HandsButton>& type) {
    type.Field("selectHandByMoving", &HandsButton::selectHandByMoving);
    type.Field("inversLeftRight", &HandsButton::inversLeftRight);
    type.Field("rightFist", &HandsButton::rightFist);
    type.Field("leftFist", &HandsButton::leftFist);
    type.Field("enemy", &HandsButton::enemy);
    type.Field("player", &HandsButton::player);
    type.ReadOnly("currentFist", &HandsButton::currentFist);
    type.Field("pullForce", &HandsButton::pullForce);
    type.Field("punchForce", &HandsButton::punchForce);
    type.Field("joystick", &HandsButton::joystick);
    type.Operation("SetForces", &HandsButton::SetForces);
}
FF_REGISTER_COMPONENT(HandsButton)

void HandsButton::BeforeFirstFrame() {
    joystick = GetObject().GetComponent<Joystick>();
}

void HandsButton::SetForces(float pull, float punch) {
    pullForce = pull;
    punchForce = punch;
}

float HandsButton::Horizontal() const {
    // A press in the very first frame comes before the joystick is looked up.
    const Joystick* stick = joystick ? joystick.Get() : GetObject().GetComponent<Joystick>();
    return stick ? stick->Horizontal() : 0.0f;
}

void HandsButton::ChooseByPosition() {
    // A missing node counts as x = 0. Player at 2 and enemy at 5 give -3, so the right fist is
    // taken.
    const float playerX = player ? player->WorldPosition().x : 0.0f;
    const float enemyX = enemy ? enemy->WorldPosition().x : 0.0f;
    // The enemy on the +x side takes the right fist; equal x the left one.
    currentFist = playerX - enemyX < 0.0f ? rightFist : leftFist;
}

void HandsButton::WhenPointerDown(const PointerEvent&) {
    if (!selectHandByMoving) ChooseByPosition();
    StartSequence(Pulling());
    // When choosing by position, subscribers can already read the fist from CurrentFist(); when
    // choosing by drag it may still be null.
    PointerDownHandler.Raise();
}

Sequence HandsButton::Pulling() {
    if (selectHandByMoving) {
        float h = Horizontal();
        // Dead zone: 0.05 keeps waiting, -0.2 goes on as a drag to the left.
        while (std::fabs(h) <= 0.09f) {
            co_await NextFrame();
            h = Horizontal();
        }
        // Without inversion a drag to the left takes the right fist.
        currentFist = (h < 0.0f) == inversLeftRight ? leftFist : rightFist;
    }
    // Player disables this component for a stun, which ends the loop at its next check.
    while (IsEnabled()) {
        if (currentFist) currentFist->Pull(pullForce);
        co_await NextFrame();
    }
}

void HandsButton::WhenPointerUp(const PointerEvent&) {
    if (!currentFist) return;
    currentFist->Punch(punchForce);
    StopAllSequences();
    // Cleared before the signal, so its subscribers read CurrentFist() as null.
    currentFist = nullptr;
    PointerUpHandler.Raise();
}

}  // namespace ff
