/*
 * Lets the first matching entry start one waiting sequence, which raises the event and may then
 * destroy the object. The isTouched flag is not cleared here, which keeps the trigger one-shot.
 */
#include "presentation/TriggerWithBoundEvent.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"

namespace ff {

void TriggerWithBoundEvent::Describe(TypeBuilder<TriggerWithBoundEvent>& type) {
    type.Field("_event", &TriggerWithBoundEvent::_event);
    type.Field("targetTag", &TriggerWithBoundEvent::targetTag);
    type.Field("delay", &TriggerWithBoundEvent::delay);
    type.Field("destroy", &TriggerWithBoundEvent::destroy);
    type.ReadOnly("isTouched", &TriggerWithBoundEvent::isTouched);
}
FF_REGISTER_COMPONENT(TriggerWithBoundEvent)

void TriggerWithBoundEvent::WhenTriggerEntered(SceneObject& other) {
    if (isTouched || other.tag != targetTag) return;
    // Set before the wait, so an entry during the delay starts no second sequence.
    isTouched = true;
    StartSequence(Waiting());
}

Sequence TriggerWithBoundEvent::Waiting() {
    co_await WaitRealSeconds(delay);
    if (_event.IsSet()) _event.Raise();
    if (destroy) GetWorld().Destroy(GetObject());
}

}  // namespace ff
