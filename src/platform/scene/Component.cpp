/*
 * Forwards a component's requests to its object and, through that, to the world's services. The
 * forwarding calls follow object_ without a check, so they need a component already attached to an
 * object; SetEnabled and IsActiveAndEnabled test it first and also work before that.
 */
#include "platform/scene/Component.hpp"

#include "platform/scene/SceneObject.hpp"
#include "platform/scene/World.hpp"
#include "platform/sequence/SequenceScheduler.hpp"

namespace ff {

Node& Component::GetNode() const {
    return object_->GetNode();
}
World& Component::GetWorld() const {
    return object_->GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already changed when the world is told; outside a world only the flag changes.
    if (object_ && object_->IsInWorld()) GetWorld().EnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && object_ && object_->ActiveInHierarchy() && !object_->IsDestroyRequested();
}

void Component::StopSequence(SequenceHandle handle) {
    GetWorld().Sequences().Stop(handle);
}
void Component::StopAllSequences() {
    GetWorld().Sequences().StopAllOf(this);
}
bool Component::IsSequenceRunning(SequenceHandle handle) const {
    return GetWorld().Sequences().IsRunning(handle);
}

const Time& Component::GetTime() const {
    return GetWorld().GetTime();
}
float Component::FrameTime() const {
    return GetWorld().GetTime().FrameTime();
}
float Component::PhysicsStepTime() const {
    return GetWorld().GetTime().PhysicsStepTime();
}
Log& Component::GetLog() const {
    return GetWorld().GetLog();
}
Random& Component::GetRandom() const {
    return GetWorld().GetRandom();
}

}  // namespace ff
