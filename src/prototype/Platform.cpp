/*
 * Fixes two turning heights around the starting position on creation, then bobs the platform
 * between them each frame and lets Move apply the joystick's sideways input.
 */
#include "prototype/Platform.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

void Platform::Describe(TypeBuilder<Platform>& type) {
    type.Field("oscillationSpeed", &Platform::oscillationSpeed);
    type.Field("amplitude", &Platform::amplitude);
    type.Field("joystick", &Platform::joystick);
    type.Field("sideSpeed", &Platform::sideSpeed);
    type.ReadOnly("top", &Platform::top);
    type.ReadOnly("down", &Platform::down);
    type.ReadOnly("direction", &Platform::direction);
    type.Operation("Move", &Platform::Move);
}
FF_REGISTER_COMPONENT(Platform)

void Platform::WhenCreated() {
    const Vec3 p = GetNode().WorldPosition();
    // Computed once, so a later change of amplitude leaves the turning points alone. From y 2 with
    // amplitude 0.5 they are 2.5 and 1.5.
    top = p + Vec3{0.0f, amplitude, 0.0f};
    down = p - Vec3{0.0f, amplitude, 0.0f};
    direction = -1.0f;  // starts going down
}

void Platform::EveryFrame() {
    Node& node = GetNode();
    const float y = node.WorldPosition().y;
    if (y > top.y || y < down.y) direction = -direction;
    node.SetWorldPosition(node.WorldPosition() +
                          Vec3{0.0f, direction * oscillationSpeed * FrameTime(), 0.0f});
    // Without a joystick Move still runs with 0, which keeps the x limit applied.
    Move(joystick ? joystick->Horizontal() : 0.0f);
}

void Platform::Move(float dir) {
    Node& node = GetNode();
    Vec3 p = node.WorldPosition() + Vec3{dir * FrameTime() * sideSpeed, 0.0f, 0.0f};
    if (p.x < -kSideLimit) p.x = -kSideLimit;
    if (p.x > kSideLimit) p.x = kSideLimit;
    node.SetWorldPosition(p);
}

}  // namespace ff
