#include "combat/ShpereFist.hpp"

#include <cmath>

#include "platform/core/MathHelpers.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/sequence/CleanUp.hpp"

namespace ff {

void ShpereFist::Describe(TypeBuilder<ShpereFist>& type) {
    type.Field("maxDistanceForPunch", &ShpereFist::maxDistanceForPunch);
    type.Field("dmgMultiplier", &ShpereFist::dmgMultiplier);
    type.Field("returnSpeed", &ShpereFist::returnSpeed);
    type.Field("defPos", &ShpereFist::defPos);
    type.Field("prePunchPos", &ShpereFist::prePunchPos);
    type.Field("isBlocked", &ShpereFist::isBlocked);
    type.ReadOnly("pullingSpeed", &ShpereFist::pullingSpeed);
    type.ReadOnly("minDistance", &ShpereFist::minDistance);
    type.ReadOnly("a", &ShpereFist::a);
    type.ReadOnly("b", &ShpereFist::b);
    type.ReadOnly("f", &ShpereFist::f);
    type.ReadOnly("physicsBody", &ShpereFist::physicsBody);
    type.ReadOnly("parentTransform", &ShpereFist::parentTransform);
    type.ReadOnly("dist", &ShpereFist::dist);
    type.ReadOnly("forceBoostFactor", &ShpereFist::forceBoostFactor);
    type.ReadOnly("previousVelocity", &ShpereFist::previousVelocity);
    type.Operation("Pull", &ShpereFist::Pull);
    type.Operation("Punch", &ShpereFist::Punch);
    type.Operation("ResetPosition", &ShpereFist::ResetPosition);
    type.Operation("BoostDamage", &ShpereFist::BoostDamage);
    type.Operation("SetDmgMultiplier", &ShpereFist::SetDmgMultiplier);
    type.Operation("Block", &ShpereFist::Block);
    type.Operation("Unlock", &ShpereFist::Unlock);
}
FF_REGISTER_COMPONENT(ShpereFist)

void ShpereFist::BeforeFirstFrame() {
    physicsBody = GetObject().GetComponent<PhysicsBody>();
    parentTransform = GetNode().Parent();
    minDistance = Distance(GetNode().WorldPosition(), ParentPosition());
    forceBoostFactor = 1.0f;
}

Vec3 ShpereFist::ParentPosition() const {
    // A fist at the root measures from the world origin.
    return parentTransform ? parentTransform->WorldPosition() : Vec3::Zero();
}

void ShpereFist::EveryPhysicsStep() {
    if (!physicsBody || !defPos) return;
    // Recorded before the simulation, so a body struck in this step reads the
    // fist's speed from before the impact.
    previousVelocity = physicsBody->Velocity() * dmgMultiplier;
    const Vec3 position = GetNode().WorldPosition();
    dist = Distance(position, ParentPosition());
    // Kinematic while held: the spring and the damping do nothing then.
    physicsBody->AddVelocityChange((defPos->WorldPosition() - position) * returnSpeed * PhysicsStepTime());
    physicsBody->SetVelocity(physicsBody->Velocity() * 0.9f);
}

void ShpereFist::Pull(float force) {
    if (!IsEnabled() || isBlocked) return;
    if (!physicsBody || !defPos || !prePunchPos) return;  // not started, or not set up
    const float dz = defPos->LocalPosition().z - GetNode().LocalPosition().z;
    if (dz < -0.2f) return;  // still flying out from a punch
    physicsBody->SetKinematic(true);
    // 0.1 / 0 is infinite, so a fist at its rest point pulls at full speed.
    pullingSpeed = Clamp01(std::fabs(0.1f / dz));
    const float step = Lerp(0.0f, 3.0f, pullingSpeed) * force * FrameTime();
    GetNode().SetWorldPosition(MoveTowards(GetNode().WorldPosition(), prePunchPos->WorldPosition(), step));
    a = Distance(defPos->LocalPosition(), prePunchPos->LocalPosition());
    b = Distance(GetNode().LocalPosition(), prePunchPos->LocalPosition());
    f = a != 0.0f ? (a - b) / a : 0.01f;
}

void ShpereFist::Punch(float force) {
    PunchHandler.Raise();
    if (!IsEnabled() || isBlocked || !physicsBody) return;
    const Node* parent = GetNode().Parent();
    const float s = parent ? parent->LocalScale().x : 1.0f;
    if (dist > maxDistanceForPunch * s) return;  // too far from its fighter; a held fist stays held
    physicsBody->SetKinematic(false);
    // A fist pulled closer to its parent than at rest hits harder.
    const float strength = forceBoostFactor * force * s * (minDistance / dist);
    if (strength == 0.0f) return;
    const float m = Lerp(0.0f, strength, f);
    if (std::isnan(m)) return;
    const Vec3 forward = parent ? parent->Forward() : Vec3::Forward();
    physicsBody->AddForce(Normalize(forward) * m);
    f = 0.0f;
}

void ShpereFist::ResetPosition() {
    if (defPos) GetNode().SetWorldPosition(defPos->WorldPosition());
}

void ShpereFist::BoostDamage(float factor, float time) {
    StartSequence(BoostingDamage(factor, time));
}

Sequence ShpereFist::BoostingDamage(float factor, float time) {
    BoosterHandler.Raise(true);
    dmgMultiplier *= factor;
    // Also when the boost is cut short (the fist switched off or destroyed):
    // a stopped boost never leaves its factor behind.
    const CleanUp endBoost([this, factor] {
        dmgMultiplier /= factor;
        BoosterHandler.Raise(false);
    });
    co_await WaitSeconds(time);
}

}  // namespace ff
