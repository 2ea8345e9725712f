#include "player/DoublePucnhCheat.hpp"

#include "combat/ShpereFist.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/scene/World.hpp"
#include "platform/sequence/CleanUp.hpp"

namespace ff {

void DoublePucnhCheat::Describe(TypeBuilder<DoublePucnhCheat>& type) {
    type.Field("fist1", &DoublePucnhCheat::fist1);
    type.Field("fist2", &DoublePucnhCheat::fist2);
}
FF_REGISTER_COMPONENT(DoublePucnhCheat)

void DoublePucnhCheat::EveryFrame() {
    if (GetWorld().CheatsEnabled() && GetWorld().GetKeyboard().WentDown(Key::G)) StartSequence(Pulling(1.0f));
}

Sequence DoublePucnhCheat::Pulling(float time) {
    // Counts frame time, so a paused game holds the charge.
    float t = 0.0f;
    // Cut short (switched off), the held fists are let go without a blow.
    CleanUp letGo([this] {
        if (fist1) fist1->Punch(0.0f);
        if (fist2) fist2->Punch(0.0f);
    });
    while (t < time) {
        t += FrameTime();
        if (fist1) fist1->Pull(kPullForce);
        if (fist2) fist2->Pull(kPullForce);
        co_await NextFrame();
    }
    letGo.Dismiss();
    if (fist1) fist1->Punch(kPunchForce);
    if (fist2) fist2->Punch(kPunchForce);
}

}  // namespace ff
