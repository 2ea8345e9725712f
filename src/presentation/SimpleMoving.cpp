/*
 * Moves the object with a sequence that adds one step per frame. Each run keeps its own clock but
 * reads direction, speed and time from the shared fields every frame, so overlapping runs add up
 * and a changed field takes effect midway.
 */
#include "presentation/SimpleMoving.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"

namespace ff {

void SimpleMoving::Describe(TypeBuilder<SimpleMoving>& type) {
    type.Field("direction", &SimpleMoving::direction);
    type.Field("time", &SimpleMoving::time);
    type.Field("speed", &SimpleMoving::speed);
    type.Field("destroyAfterMoving", &SimpleMoving::destroyAfterMoving);
    type.Operation("StartMoving", &SimpleMoving::StartMoving);
}
FF_REGISTER_COMPONENT(SimpleMoving)

void SimpleMoving::StartMoving() {
    StartSequence(Moving());
}

Sequence SimpleMoving::Moving() {
    // Whole frames: the last step may carry past `time`.
    float t = 0.0f;
    // With a time of 0.1 and frames of 0.04 this takes three steps, 0.12 seconds of travel; a time
    // of zero takes none.
    while (t < time) {
        const float dt = FrameTime();
        t += dt;
        Node& node = GetNode();
        node.SetWorldPosition(node.WorldPosition() + node.TransformDirection(direction) * (speed * dt));
        co_await NextFrame();
    }
    if (destroyAfterMoving) GetWorld().Destroy(GetObject());
}

}  // namespace ff
