/*
 * Turns the distance a node covered since the last running frame into parameters and a playback
 * speed for its animation driver. The start position is taken before the first frame, so that the
 * first measurement has a real point to start from.
 */
#include "ai/Legs.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"

namespace ff {

void Legs::Describe(TypeBuilder<Legs>& type) {
    type.Field("animationDriver", &Legs::animationDriver);
    type.Field("animationSpeedFactor", &Legs::animationSpeedFactor);
    type.Field("maxAnimationSpeed", &Legs::maxAnimationSpeed);
    type.Property("isStopped", &Legs::IsStopped, &Legs::SetIsStopped);
}
FF_REGISTER_COMPONENT(Legs)

void Legs::BeforeFirstFrame() {
    oldPos = GetNode().WorldPosition();
    if (!animationDriver) animationDriver = GetObject().GetComponent<AnimationDriver>();
}

void Legs::EveryFrame() {
    const Vec3 p = GetNode().WorldPosition();
    const float dt = FrameTime();
    if (dt <= 0.0f) {
        // A frozen frame has no speed: stand the legs still, keep the rest.
        if (animationDriver) {
            animationDriver->SetFloat("SpeedX", 0.0f);
            animationDriver->SetFloat("SpeedZ", 0.0f);
        }
        // Returning before oldPos is updated lets a shift made during a frozen frame count in the
        // next running one.
        return;
    }
    speed = Distance(p, oldPos) / dt;
    // Only ever set here, never cleared: that is left to the isStopped property.
    if (speed < 0.05f) isStopped = true;
    if (animationDriver) {
        animationDriver->SetFloat("SpeedX", (p.x - oldPos.x) * animationSpeedFactor / dt);
        animationDriver->SetFloat("SpeedZ", (p.z - oldPos.z) * animationSpeedFactor / dt);
        const float v = speed * animationSpeedFactor;
        // With a factor of 2 and a maximum of 3, speed 0.2 gives 0.4 and is raised to 1, while
        // speed 5 gives 10 and is cut to 3.
        animationDriver->SetSpeed(v < 1.0f ? 1.0f : (v > maxAnimationSpeed ? maxAnimationSpeed : v));
    }
    oldPos = p;
}

void Legs::ToIdle() {
    if (animationDriver) animationDriver->SetTrigger("Idle");
}

}  // namespace ff
