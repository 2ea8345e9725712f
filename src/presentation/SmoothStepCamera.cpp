/*
 * Runs one glide at a time, as a sequence that blends the camera's world pose towards a target
 * node. A request picks the target, stops the glide under way and starts a new one. The sequence
 * looks the target up afresh each frame and, at the end, raises the world signal and then the
 * scene's event.
 */
#include "presentation/SmoothStepCamera.hpp"

#include <algorithm>

#include "platform/core/MathHelpers.hpp"
#include "platform/data/TypeRegistry.hpp"

namespace ff {

void SmoothStepCamera::Describe(TypeBuilder<SmoothStepCamera>& type) {
    type.Field("CameraFinishMoveHandler", &SmoothStepCamera::CameraFinishMoveHandler);
    type.Field("moveTime", &SmoothStepCamera::moveTime);
    type.Field("defaultCameraTransform", &SmoothStepCamera::defaultCameraTransform);
    type.Field("currentTargetTransform", &SmoothStepCamera::currentTargetTransform);
    type.Operation("SetNewCameraTransform",
                   static_cast<void (SmoothStepCamera::*)(Node*)>(&SmoothStepCamera::SetNewCameraTransform));
    type.Operation("SetNewCameraTransform",
                   static_cast<void (SmoothStepCamera::*)()>(&SmoothStepCamera::SetNewCameraTransform));
}
FF_REGISTER_COMPONENT(SmoothStepCamera)

void SmoothStepCamera::WhenCreated() {
    thisTransform = GetNode();
}

void SmoothStepCamera::SetNewCameraTransform(Node* newTransform) {
    if (newTransform) {
        currentTargetTransform = newTransform;
    } else if (defaultCameraTransform) {
        currentTargetTransform = defaultCameraTransform;
    } else {
        return;  // nowhere to go: a running glide goes on
    }
    // Without this stop two glides would move the camera in the same frames and both would
    // announce an arrival.
    if (smoothMoveRoutine.IsSet()) StopSequence(smoothMoveRoutine);
    smoothMoveRoutine = StartSequence(SmoothMoveRoutine());
}

Sequence SmoothStepCamera::SmoothMoveRoutine() {
    float t = 0.0f;
    do {
        // A glide of no length lands at once, frozen time or not.
        const float step = moveTime > 0.0f ? FrameTime() / moveTime : 1.0f;
        t = std::min(t + step, 1.0f);
        // Smoothstep: 0, 0.5 and 1 at t of 0, 0.5 and 1. It scales the distance still left, not
        // the whole way, so at t 0.5 the step halves what remains.
        const float s = 3.0f * t * t - 2.0f * t * t * t;
        Node& self = thisTransform ? *thisTransform : GetNode();
        // A target that is gone skips the move but not the clock, so the glide still ends and is
        // announced.
        if (const Node* target = currentTargetTransform.Get()) {
            const Vec3 position = self.WorldPosition();
            const Quat rotation = self.WorldRotation();
            self.SetWorldPositionAndRotation(position + (target->WorldPosition() - position) * s,
                                             Nlerp(rotation, target->WorldRotation(), s));
        }
        co_await NextFrame();
    } while (t < 1.0f);
    // Cleared before the events, so a listener may request the next glide: its new handle is not
    // wiped here, and it does not stop the sequence that is calling it.
    smoothMoveRoutine.Reset();
    if (OnMovementFinished.HasSubscribers(GetWorld())) OnMovementFinished.Raise(GetWorld());
    if (CameraFinishMoveHandler.IsSet()) CameraFinishMoveHandler.Raise();
}

}  // namespace ff
