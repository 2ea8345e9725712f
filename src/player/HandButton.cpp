/*
 * A press starts a sequence that pulls once per frame; the release throws the fist and then stops
 * the component's sequences, which ends the pulling.
 */
#include "player/HandButton.hpp"

#include "combat/ShpereFist.hpp"
#include "platform/data/TypeRegistry.hpp"

namespace ff {

void HandButton::Describe(TypeBuilder<HandButton>& type) {
    type.Field("fist", &HandButton::fist);
}
FF_REGISTER_COMPONENT(HandButton)

void HandButton::WhenPointerDown(const PointerEvent&) {
    StartSequence(PullHand());
}

Sequence HandButton::PullHand() {
    // Disabling the button also ends the loop, without a punch.
    while (IsEnabled()) {
        if (fist) fist->Pull(kPullForce);
        co_await NextFrame();
    }
}

void HandButton::WhenPointerUp(const PointerEvent&) {
    if (fist) fist->Punch(kPunchForce);
    StopAllSequences();
}

}  // namespace ff
