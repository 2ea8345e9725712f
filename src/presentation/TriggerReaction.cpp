/*
 * Logs trigger entries and collisions under this object's name, at error level, and counts the
 * collisions to decide when to raise the event.
 */
#include "presentation/TriggerReaction.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/SceneObject.hpp"

namespace ff {

void TriggerReaction::Describe(TypeBuilder<TriggerReaction>& type) {
    type.Field("boundEvent", &TriggerReaction::boundEvent);
    type.ReadOnly("i", &TriggerReaction::i);
}
FF_REGISTER_COMPONENT(TriggerReaction)

void TriggerReaction::WhenTriggerEntered(SceneObject&) {
    GetLog().Error("trigger", GetObject().name);
}

void TriggerReaction::WhenCollisionBegins(const Collision&) {
    ++i;
    // Collision 1 only counts; from 2 on, the event is raised before the log entry.
    if (i > 1 && boundEvent.IsSet()) boundEvent.Raise();
    GetLog().Error("collision", GetObject().name);
}

}  // namespace ff
