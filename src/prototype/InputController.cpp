/*
 * Finds the fighter on its own object before the first frame, then turns each key press into a
 * move call on it.
 */
#include "prototype/InputController.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/scene/World.hpp"
#include "prototype/Fighter.hpp"
#include "prototype/Side.hpp"

namespace ff {

void InputController::Describe(TypeBuilder<InputController>& type) {
    type.Field("fighter", &InputController::fighter);
}
FF_REGISTER_COMPONENT(InputController)

void InputController::BeforeFirstFrame() {
    // Overwrites whatever was loaded into the "fighter" field, so the fighter has to sit on this
    // same object.
    fighter = GetObject().GetComponent<Fighter>();
}

void InputController::EveryFrame() {
    Fighter* f = fighter.Get();
    if (!f) return;
    // Each key on its own: several in one frame start several moves, in this order.
    const Keyboard& keys = GetWorld().GetKeyboard();
    if (keys.WentDown(Key::Q)) f->Punch();
    // The move takes its side as an int, so the enum is cast: Left passes 0, Right 1.
    if (keys.WentDown(Key::E)) f->BodyJabCross(static_cast<int32_t>(Side::Left));
    if (keys.WentDown(Key::R)) f->BodyJabCross(static_cast<int32_t>(Side::Right));
    if (keys.WentDown(Key::A)) f->Hook(static_cast<int32_t>(Side::Left));
    if (keys.WentDown(Key::S)) f->Hook(static_cast<int32_t>(Side::Right));
}

}  // namespace ff
