#pragma once
// Glides the camera to a viewpoint in moveTime scaled seconds, easing in and
// out, and tells when it has arrived. Each step blends from where the camera
// is then towards where the target is then, so a moving target is followed
// and the last step lands on it exactly.

#include "platform/scene/NodeRef.hpp"
#include "platform/signal/BoundEvent.hpp"
#include "platform/signal/WorldSignal.hpp"

namespace ff {

class SmoothStepCamera : public Component {
  public:
    static void Describe(TypeBuilder<SmoothStepCamera>& type);

    BoundEvent CameraFinishMoveHandler;              // the scene's listeners of an arrival
    static inline WorldSignal<> OnMovementFinished;  // shared by the cameras of a world
    float moveTime = 0.5f;
    NodeRef defaultCameraTransform;  // the target of a request without one

    // A glide to newTransform (the default viewpoint when null); a glide still
    // running is dropped without its end events. Its first step runs at once.
    void SetNewCameraTransform(Node* newTransform);
    void SetNewCameraTransform() { SetNewCameraTransform(nullptr); }

    const NodeRef& CurrentTarget() const { return currentTargetTransform; }
    bool IsMoving() const { return IsSequenceRunning(smoothMoveRoutine); }

  protected:
    void WhenCreated() override;

  private:
    Sequence SmoothMoveRoutine();

    NodeRef currentTargetTransform;
    NodeRef thisTransform;
    SequenceHandle smoothMoveRoutine;
};

}  // namespace ff
