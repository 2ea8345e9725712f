/*
 * Runs one attack from start to clean-up. StartAttack notes where the fist points rest, spreads
 * them, sets the AI running and boosts the fists, then leaves the rest to the Spin sequence. Spin
 * turns the body for timeAttack seconds and eases it back to the facing noted before the first
 * frame. Whether it runs out or StopAttack cuts it short, its clean-up object calls
 * PutBackInOrder, which restores exact positions and reports the end through the callback.
 */
#include "ai/SpinAttack.hpp"

#include <vector>

#include "ai/ShpereAI.hpp"
#include "combat/ShpereFist.hpp"
#include "platform/core/MathHelpers.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/sequence/CleanUp.hpp"

namespace ff {

void SpinAttack::Describe(TypeBuilder<SpinAttack>& type) {
    type.Field("timeAttack", &SpinAttack::timeAttack);
    type.Field("speed", &SpinAttack::speed);
    type.Field("dmgMultiplier", &SpinAttack::dmgMultiplier);
    type.Field("disablableComponent", &SpinAttack::disablableComponent);
    type.Field("rightHandPoint", &SpinAttack::rightHandPoint);
    type.Field("leftHandPoint", &SpinAttack::leftHandPoint);
    type.Operation("StopAttack", &SpinAttack::StopAttack);
}
FF_REGISTER_COMPONENT(SpinAttack)

void SpinAttack::BeforeFirstFrame() {
    defaultRot = GetNode().WorldRotation();
    hasDefaultRot = true;
}

void SpinAttack::StartAttack(std::function<void()> done) {
    // Noted before the points move, because the spread is added to these values and PutBackInOrder
    // writes them back: a right point at x 0.5 goes to 1.5 and returns to 0.5.
    if (rightHandPoint) rHandDefPosition = rightHandPoint->LocalPosition();
    if (leftHandPoint) lHandDefPosition = leftHandPoint->LocalPosition();
    if (rightHandPoint) rightHandPoint->SetLocalPosition(rHandDefPosition + Vec3{1.0f, 0.0f, 0.0f});
    if (leftHandPoint) leftHandPoint->SetLocalPosition(lHandDefPosition + Vec3{-1.0f, 0.0f, 0.0f});
    if (auto* ai = GetObject().GetComponent<ShpereAI>()) ai->StartMoveToEnemy(timeAttack);
    GetObject().VisitComponentsInChildren<ShpereFist>(
        [&](ShpereFist& fist) { fist.BoostDamage(dmgMultiplier, timeAttack); });
    // The callback and the flag must be in place before Spin starts, since its clean-up uses both.
    callback = std::move(done);
    if (disablableComponent) disablableComponent->SetEnabled(false);
    isAttacking = true;
    spinning = StartSequence(Spin());
}

Sequence SpinAttack::Spin() {
    // Runs when the spin ends and also when it is cut short, since code after
    // a wait never runs once the routine is stopped.
    const CleanUp end([this] { PutBackInOrder(); });
    time = 0.0f;
    bool waited = false;
    // With timeAttack 1 and frames of 0.25 s the body turns on four frames, by speed times 0.25
    // each.
    while (time < timeAttack) {
        GetNode().Rotate(Vec3::Up(), speed * FrameTime());
        time += FrameTime();
        waited = true;
        co_await NextFrame();
    }
    if (disablableComponent) disablableComponent->SetEnabled(true);
    time = 0.0f;
    // The same clock now limits the way back to one second; PutBackInOrder snaps whatever is left.
    // At a frame of 0.02 s each step closes 0.2 of the gap, so a point 1 unit out is at 0.8, then
    // 0.64.
    while (hasDefaultRot && !SameRotation(GetNode().WorldRotation(), defaultRot) && time < 1.0f) {
        const float dt = FrameTime();
        time += dt;
        GetNode().SetWorldRotation(Nlerp(GetNode().WorldRotation(), defaultRot, dt * 10.0f));
        if (rightHandPoint)
            rightHandPoint->SetLocalPosition(
                Lerp(rightHandPoint->LocalPosition(), rHandDefPosition, dt * 10.0f));
        if (leftHandPoint)
            leftHandPoint->SetLocalPosition(
                Lerp(leftHandPoint->LocalPosition(), lHandDefPosition, dt * 10.0f));
        waited = true;
        co_await NextFrame();
    }
    // A spin of no length would otherwise end, callback and all, inside StartAttack.
    if (!waited) co_await NextFrame();
}

void SpinAttack::StopAttack() {
    if (IsSequenceRunning(spinning)) {
        StopSequence(spinning);  // its clean-up puts everything back
        return;
    }
    PutBackInOrder();
}

void SpinAttack::PutBackInOrder() {
    // Without this check a stop before the first attack would move the fists to positions
    // StartAttack had not yet noted.
    if (isAttacking) {
        // The rest points go back where the attack found them.
        if (rightHandPoint) rightHandPoint->SetLocalPosition(rHandDefPosition);
        if (leftHandPoint) leftHandPoint->SetLocalPosition(lHandDefPosition);
        isAttacking = false;
    }
    // Needed when the spin was cut short before Spin switched the component on again.
    if (disablableComponent) disablableComponent->SetEnabled(true);
    // Before its first frame there is no facing to return to yet.
    if (hasDefaultRot) GetNode().SetWorldRotation(defaultRot);
    GetObject().VisitComponentsInChildren<ShpereFist>([](ShpereFist& fist) { fist.ResetPosition(); });
    // Comes last, so the receiver finds the body already restored.
    if (callback) callback();
}

}  // namespace ff
