/*
 * Eases the object toward the target's position plus a stored offset, in steps that shrink with
 * the gap.
 */
#include "presentation/CameraFollow.hpp"

#include "platform/core/MathHelpers.hpp"
#include "platform/data/TypeRegistry.hpp"

namespace ff {

void CameraFollow::Describe(TypeBuilder<CameraFollow>& type) {
    type.Field("targer", &CameraFollow::targer);
    type.Field("followSpeed", &CameraFollow::followSpeed);
    type.ReadOnly("offset", &CameraFollow::Offset);
}
FF_REGISTER_COMPONENT(CameraFollow)

void CameraFollow::WhenActive() {
    if (targer) offset = GetNode().WorldPosition() - targer->WorldPosition();
}

void CameraFollow::EveryFrame() {
    if (!targer) return;
    const Vec3 goal = targer->WorldPosition() + offset;
    const Vec3 position = GetNode().WorldPosition();
    // The clamp keeps a long frame from overshooting: at followSpeed 5, a 0.1 s frame closes half
    // the gap, a 0.3 s one all of it.
    GetNode().SetWorldPosition(position + (goal - position) * Clamp01(FrameTime() * followSpeed));
}

}  // namespace ff
