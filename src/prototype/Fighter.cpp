/*
 * Starts moves on the animation driver and announces the end of the latest one. A move call picks
 * a trigger and a state name; StartMove fires the trigger and starts a sequence that waits for
 * that state, then for its length, and raises AnimationEndHandler. Apart from this, EveryFrame
 * reads the driver's state to set IsIdle and switch the fists.
 */
#include "prototype/Fighter.hpp"

#include "platform/animation/AnimationDriver.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/random/Random.hpp"
#include "platform/scene/SceneObject.hpp"
#include "prototype/Compas.hpp"
#include "prototype/Side.hpp"

namespace ff {

namespace {
constexpr float kStraightPunchAngle = 5.0f;  // degrees off the marker that decide the fist
}  // namespace

void Fighter::Describe(TypeBuilder<Fighter>& type) {
    type.Field("fistLeft", &Fighter::fistLeft);
    type.Field("fistRight", &Fighter::fistRight);
    type.Field("compas", &Fighter::compas);
    type.Field("isHurt", &Fighter::isHurt);
    type.ReadOnly("currentStateName", &Fighter::CurrentStateName);
    type.ReadOnly("IsIdle", &Fighter::IsIdle);
    type.Operation("Punch", &Fighter::Punch);
    type.Operation("BodyJabCross", &Fighter::BodyJabCross);
    type.Operation("Hook", &Fighter::Hook);
    type.Operation("SetIsHurt", &Fighter::SetIsHurt);
}
FF_REGISTER_COMPONENT(Fighter)

void Fighter::BeforeFirstFrame() {
    animationDriver = GetObject().GetComponent<AnimationDriver>();
}

void Fighter::EveryFrame() {
    if (!animationDriver) return;
    const bool idle = animationDriver->CurrentState().IsName("Idle");
    // Fists are inactive in Idle, so those of a standing fighter are not there to enter a hurt
    // zone.
    SetFistsActive(!idle);
    IsIdle = idle;
}

void Fighter::SetFistsActive(bool active) {
    if (SceneObject* fist = fistLeft.Get()) fist->SetActive(active);
    if (SceneObject* fist = fistRight.Get()) fist->SetActive(active);
}

void Fighter::Punch() {
    if (isHurt) return;
    const float angle = compas ? compas->Angle() : 0.0f;
    bool right = false;
    // An angle of 12 gives the left fist and -12 the right; from -5 to 5, ends included, or
    // without a compas, chance decides.
    if (angle > kStraightPunchAngle) {
        right = false;
    } else if (angle < -kStraightPunchAngle) {
        right = true;
    } else {
        right = GetRandom().Range(0, 2) == 1;
    }
    if (right) {
        StartMove("RightPunch", "RightPunch");
    } else {
        StartMove("Punch", "Punch");
    }
}

void Fighter::BodyJabCross(int32_t side) {
    if (isHurt) return;
    // Any number other than Left takes the B variant; the value is not checked.
    if (side == static_cast<int32_t>(Side::Left)) {
        // Trigger and state differ here: BodyJab is fired, BodyJabCross is the state waited for.
        StartMove("BodyJab", "BodyJabCross");
    } else {
        StartMove("BodyJabB", "BodyJabCrossB");
    }
}

void Fighter::Hook(int32_t side) {
    if (isHurt) return;
    if (side == static_cast<int32_t>(Side::Left)) {
        StartMove("Hook", "Hook");
    } else {
        StartMove("HookB", "HookB");
    }
}

void Fighter::StartMove(const char* trigger, const char* stateName) {
    if (!animationDriver) return;  // not started yet, or its driver is gone
    animationDriver->SetTrigger(trigger);
    // Set before the sequence starts, since the sequence waits for the state of this name.
    currentStateName = stateName;
    // Only the latest move is announced.
    if (animationSequence.IsSet()) StopSequence(animationSequence);
    animationSequence = StartSequence(CheckForAnimationEnd());
}

Sequence Fighter::CheckForAnimationEnd() {
    // A trigger need not switch the state at once; reading the length too early would give that of
    // the state before.
    while (animationDriver && !animationDriver->CurrentState().IsName(currentStateName))
        co_await EndOfFrame();
    if (!animationDriver) co_return;
    const AnimationStateInfo state = animationDriver->CurrentState();
    // A looping state, or one of no length, has no end to wait for, so nothing is announced.
    if (state.length == 0.0f || state.loop) co_return;
    co_await WaitSeconds(state.length);
    // A copy: a listener may start the next move, which renames the current state.
    const std::string ended = currentStateName;
    AnimationEndHandler.Raise(ended);
}

void Fighter::SetIsHurt(bool hurt) {
    // Clearing the flag does not switch the fists back on; EveryFrame sets them by the animation
    // state.
    if (hurt) SetFistsActive(false);
    isHurt = hurt;
}

}  // namespace ff
