/*
 * Steps the node toward its target each frame, reading the target's position anew so that a moving
 * one is followed.
 */
#include "player/Walking.hpp"

#include "platform/core/MathHelpers.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/log/Log.hpp"

namespace ff {

void Walking::Describe(TypeBuilder<Walking>& type) {
    type.Field("speed", &Walking::speed);
    type.Field("nextPoint", &Walking::nextPoint);
    type.Operation("SetNextPoint", &Walking::SetNextPoint);
}
FF_REGISTER_COMPONENT(Walking)

void Walking::SetNextPoint(Node& point) {
    nextPoint = point;
    // Arrival disables the component, so a new point has to switch it on again.
    SetEnabled(true);
}

void Walking::EveryFrame() {
    if (!nextPoint) return;
    const Vec3 position = GetNode().WorldPosition();
    const Vec3 target = nextPoint->WorldPosition();
    if (Distance(position, target) < 0.05f) {
        GetLog().Error("disabled", GetObject().name);
        SetEnabled(false);
        return;
    }
    // Speed 2 with a 0.1 second frame allows a step of 0.2.
    GetNode().SetWorldPosition(MoveTowards(position, target, speed * FrameTime()));
}

}  // namespace ff
