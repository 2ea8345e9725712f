/*
 * Forwards a component's motion calls to the Bullet body that PhysicsSystem holds for its object.
 * The fields are read when that body is built; the setters change a running body without a
 * rebuild. SetKinematic and SetUseGravity write the field too, so the next rebuild keeps the
 * choice.
 */
#include "platform/physics/PhysicsBody.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/bullet/BulletWorld.hpp"
#include "platform/scene/World.hpp"

namespace ff {

void PhysicsBody::Describe(TypeBuilder<PhysicsBody>& type) {
    type.Field("mass", &PhysicsBody::mass);
    type.Field("useGravity", &PhysicsBody::useGravity);
    type.Field("drag", &PhysicsBody::drag);
    type.Field("isKinematic", &PhysicsBody::isKinematic);
    type.Field("continuous", &PhysicsBody::continuous);
    type.Field("freezeRotation", &PhysicsBody::freezeRotation);
    type.Operation("SetKinematic", &PhysicsBody::SetKinematic);
    type.Operation("SetVelocity", &PhysicsBody::SetVelocity);
}
FF_REGISTER_COMPONENT(PhysicsBody)

namespace {
// Looked up on each call, because a refresh replaces the body and its id; null when the object has
// no body, as with no active collider.
PhysicsBodyId IdOf(const PhysicsBody& body) {
    return body.GetWorld().GetPhysics().BodyOf(body.GetObject());
}
}  // namespace

void PhysicsBody::WhenActive() {
    GetWorld().GetPhysics().Refresh(GetObject());
}
void PhysicsBody::WhenInactive() {
    GetWorld().GetPhysics().Refresh(GetObject());
}

Vec3 PhysicsBody::Velocity() const {
    return GetWorld().GetPhysics().Bullet().Velocity(IdOf(*this));
}

void PhysicsBody::SetVelocity(Vec3 velocity) {
    GetWorld().GetPhysics().Bullet().SetVelocity(IdOf(*this), velocity);
}

void PhysicsBody::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic) return;
    isKinematic = kinematic;
    // PullPoses tests the field each step, so a kinematic body's node stops following the
    // simulation without a rebuild.
    GetWorld().GetPhysics().Bullet().SetKinematic(IdOf(*this), kinematic);
}

void PhysicsBody::SetUseGravity(bool gravity) {
    useGravity = gravity;
    BulletWorld& bullet = GetWorld().GetPhysics().Bullet();
    const PhysicsBodyId id = IdOf(*this);
    // Reads the settings back first, so that only gravity changes and the rest stays.
    BodySettings settings = bullet.Settings(id);
    settings.useGravity = gravity;
    bullet.SetSettings(id, settings);
}

void PhysicsBody::AddVelocityChange(Vec3 change) {
    GetWorld().GetPhysics().Bullet().AddVelocityChange(IdOf(*this), change);
}

void PhysicsBody::AddForce(Vec3 force) {
    GetWorld().GetPhysics().Bullet().AddForce(IdOf(*this), force);
}

}  // namespace ff
