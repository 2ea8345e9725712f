/*
 * Turns fist collisions into damage and walking input into checked moves. A hit passes the life
 * and tag tests, then the fist's recorded velocity pushes the head and sets the damage sent to
 * health, then to listeners, before the effect is spawned. A move is worked out from the position
 * at the start of the call, corrected by the distance limit and wall rays, and written once. Both
 * do nothing while isAlive is false, as it is before BeforeFirstFrame and between Death and
 * SetAlive.
 */
#include "combat/Body.hpp"

#include <cmath>

#include "combat/Head.hpp"
#include "combat/HealthComponent.hpp"
#include "combat/HomePoint.hpp"
#include "combat/ShpereFist.hpp"
#include "common/FightEvents.hpp"
#include "platform/core/MathHelpers.hpp"
#include "platform/core/Saturating.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/World.hpp"

namespace ff {

void Body::Describe(TypeBuilder<Body>& type) {
    type.Field("enemyFistTag", &Body::enemyFistTag);
    type.Field("movingSpeed", &Body::movingSpeed);
    type.Field("homePoint", &Body::homePoint);
    type.Field("particleTemplate", &Body::particleTemplate);
    type.Field("head", &Body::head);
    type.Field("invertAxis", &Body::invertAxis);
    type.Field("layerMask", &Body::layerMask);
    type.Field("distanceLimit", &Body::distanceLimit);
    type.Field("healthComponent", &Body::healthComponent);
    type.Field("pointR", &Body::pointR);
    type.Field("pointL", &Body::pointL);
    type.Field("pointRD", &Body::pointRD);
    type.Field("pointLD", &Body::pointLD);
    type.ReadOnly("isAlive", &Body::isAlive);
    type.Operation("Move", &Body::Move);
    type.Operation("SetMovingSpeed", &Body::SetMovingSpeed);
    type.Operation("ResetPosition", &Body::ResetPosition);
    type.Operation("SetPoint", &Body::SetPoint);
    type.Operation("SetAlive", &Body::SetAlive);
    type.Operation("Death", &Body::Death);
}
FF_REGISTER_COMPONENT(Body)

namespace {

// Drops the fraction; a speed too large for an int gives the largest damage,
// one that is negative or not a number none.
int32_t TruncateDamage(float speed) {
    // A NaN fails the comparison and so takes the zero branch; 3.9 gives 3.
    return speed > 0.0f ? SaturatingInt(speed) : 0;
}

}  // namespace

void Body::BeforeFirstFrame() {
    healthComponent = GetObject().GetComponent<HealthComponent>();
    isAlive = true;
}

void Body::WhenCollisionBegins(const Collision& collision) {
    if (!isAlive || !collision.other) return;
    SceneObject& other = *collision.other;
    if (other.tag != enemyFistTag) return;
    const ShpereFist* fist = other.GetComponent<ShpereFist>();
    if (!fist) return;
    const Vec3 velocity = fist->PreviousVelocity();
    if (head) head->AddForce(velocity);
    // A speed of 0.8 truncates to 0: the head has been pushed already, but health, listeners and
    // effect are skipped.
    const int32_t dmg = TruncateDamage(velocity.Length());
    if (dmg < 1) return;
    // Health comes first, so listeners of the signals below run after the hit has been passed on.
    if (healthComponent) healthComponent->TakeHit(dmg);
    const Vec3 contact = collision.FirstPoint();
    TakeHitHandler.Raise(*this, dmg, Camera::MainWorldToScreen(GetWorld(), contact));
    if (FightEvents::HitHandler.HasSubscribers(GetWorld()))
        FightEvents::HitHandler.Raise(GetWorld(), GetObject(), dmg);
    if (!particleTemplate) return;
    // One unit from the contact towards the camera (without one, the origin).
    const Camera* camera = Camera::Main(GetWorld());
    const Vec3 cameraPosition = camera ? camera->GetNode().WorldPosition() : Vec3::Zero();
    GetWorld().Spawn(*particleTemplate, contact + Normalize(cameraPosition - GetNode().WorldPosition()));
}

void Body::Move(float xSpeed, float zSpeed) {
    if (!isAlive) return;
    const Vec3 p = GetNode().WorldPosition();
    const float dt = FrameTime();
    Vec3 c = MoveTowards(p, p + Vec3{0.0f, 0.0f, 1.0f}, movingSpeed * zSpeed * dt);
    // Towards p + x, not c + x: after a step along z this one leans back to p's z.
    c = MoveTowards(c, p + Vec3{1.0f, 0.0f, 0.0f}, movingSpeed * xSpeed * dt);
    // Without a home point there is no square to keep to.
    const bool limited = homePoint.Get() != nullptr;
    const Vec3 home = limited ? homePoint->WorldPosition() : Vec3::Zero();

    float x = c.x;
    // A step over the limit is dropped, not shortened: with home at 0, a limit of 5 and p.x at
    // 4.9, a step to 5.1 leaves x at 4.9.
    if (limited && std::fabs(x - home.x) > distanceLimit) x = p.x;
    // CanMoveDir takes directions in the body's own axes, while the pushes are along world axes.
    // For a body turned half round, k = -1 turns the rays back to match them.
    const float k = invertAxis ? -1.0f : 1.0f;
    // A blocked side pushes back at one unit per second; the later test wins.
    if (!CanMoveDir(Vec3{-1.0f, 0.0f, 0.0f} * k, 1.2f)) x = p.x + dt;
    if (!CanMoveDir(Vec3{1.0f, 0.0f, 0.0f} * k, 1.2f)) x = p.x - dt;
    // A blocked z starts again from p, so the requested step is lost; at a dt of 0.02 the body
    // backs off 0.02 units.
    float z = CanMoveDir(Vec3{0.0f, 0.0f, 1.0f} * k, 1.5f) ? c.z : p.z - dt;
    if (!CanMoveDir(Vec3{0.0f, 0.0f, -1.0f} * k, 1.2f)) z = p.z + dt;
    if (limited && std::fabs(z - home.z) > distanceLimit) z = p.z;
    GetNode().SetWorldPosition({x, c.y, z});
}

// True when a ray from the body's position meets nothing on the layers of layerMask within
// distance.
bool Body::CanMoveDir(Vec3 dir, float distance) const {
    const Vec3 worldDir = GetNode().TransformDirection(dir);
    return !GetWorld().GetPhysics().RaycastHitsAny(GetNode().WorldPosition(), worldDir, distance,
                                                   static_cast<uint32_t>(layerMask));
}

void Body::ResetPosition() {
    if (homePoint) GetNode().SetWorldPosition(homePoint->WorldPosition());
}

// Changes the home without moving the body; ResetPosition does that. A point with no HomePoint
// component leaves the previous distanceLimit in force.
void Body::SetPoint(Node& point) {
    homePoint = point;
    if (const HomePoint* marker = point.GetObject().GetComponent<HomePoint>())
        distanceLimit = marker->Radius();
}

}  // namespace ff
