/*
 * Polls the input each frame and passes it straight on, keeping no state between frames: keys go
 * to the fists, joystick axes to the body. A missing fist, body or joystick drops only the control
 * that needs it.
 */
#include "player/SphereInputController.hpp"

#include "combat/Body.hpp"
#include "combat/ShpereFist.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

void SphereInputController::Describe(TypeBuilder<SphereInputController>& type) {
    type.Field("movingSpeed", &SphereInputController::movingSpeed);
    type.Field("joystick", &SphereInputController::joystick);
    type.Field("body", &SphereInputController::body);
    type.Field("rightHand", &SphereInputController::rightHand);
    type.Field("leftHand", &SphereInputController::leftHand);
    type.Field("pullForce", &SphereInputController::pullForce);
    type.Field("punchForce", &SphereInputController::punchForce);
}
FF_REGISTER_COMPONENT(SphereInputController)

void SphereInputController::EveryFrame() {
    const Keyboard& keys = GetWorld().GetKeyboard();
    if (rightHand) {
        if (keys.IsHeld(Key::E)) rightHand->Pull(pullForce);
        // Pull repeats for each frame the key is held, while the punch follows the release edge.
        if (keys.WentUp(Key::E)) rightHand->Punch(punchForce);
    }
    if (leftHand) {
        if (keys.IsHeld(Key::Q)) leftHand->Pull(pullForce);
        if (keys.WentUp(Key::Q)) leftHand->Punch(punchForce);
    }
    // Move is also called when both axes are zero, so the body hears of a released stick.
    if (body && joystick)
        body->Move(joystick->Horizontal() * movingSpeed, joystick->Vertical() * movingSpeed);
}

}  // namespace ff
