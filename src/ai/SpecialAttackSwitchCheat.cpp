/*
 * Finds the opponent AI on its own object once, before the first frame, then inverts that AI's
 * flag on each frame the bound key goes down, so a second press undoes the first.
 */
#include "ai/SpecialAttackSwitchCheat.hpp"

#include "ai/ShpereAI.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/scene/World.hpp"

namespace ff {

void SpecialAttackSwitchCheat::Describe(TypeBuilder<SpecialAttackSwitchCheat>& type) {
    type.Field("key", &SpecialAttackSwitchCheat::key);
}
FF_REGISTER_COMPONENT(SpecialAttackSwitchCheat)

void SpecialAttackSwitchCheat::BeforeFirstFrame() {
    aI = GetObject().GetComponent<ShpereAI>();
}

void SpecialAttackSwitchCheat::EveryFrame() {
    // Without a bound key or an AI on this object the component stays idle.
    if (key != Key::None && aI && GetWorld().CheatsEnabled() && GetWorld().GetKeyboard().WentDown(key))
        aI->SetSpecialFlag(!aI->SpecialFlag());
}

}  // namespace ff
