/*
 * Keeps one physics body's Bullet objects in line with its settings, colliders and pose.
 * Construction, Reuse and Reshape go through the same three stages: AttachShapes picks the shapes
 * and records whether the body is solid, trigger-only or empty, Apply turns the settings into
 * Bullet flags, mass and sleep state using those records, and Place sets the transform. That order
 * matters, since Apply also tags the trigger part that AttachShapes may just have made. Around
 * each step, ApplyForceAndDrag alters the velocities beforehand, and FollowWithTriggerPart moves
 * the trigger object to the simulated pose afterwards.
 */
#include "platform/physics/bullet/BulletBody.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/physics/CollisionMatrix.hpp"
#include "platform/physics/bullet/BulletConvert.hpp"
#include "platform/physics/bullet/BulletShapeSet.hpp"
#include "platform/physics/bullet/LayerPairFilter.hpp"

namespace ff {
namespace {

// The flags Apply decides anew on each call; it clears these and leaves other collision flags on
// the body alone.
constexpr int kTypeFlags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                           btCollisionObject::CF_NO_CONTACT_RESPONSE;

// Continuous collision starts once a step moves the body by more than this
// share of its radius; the swept sphere is the body's own (smallest) radius.
constexpr float kCcdThresholdShare = 0.5f;

// Share of the velocity left after one step. A drag of 2 over 0.02 s leaves 0.96; a drag of 60
// would give -0.2, and the clamp makes that 0, so strong drag stops a body instead of reversing
// it.
float DragFactor(float drag, float dt) {
    return std::max(0.0f, 1.0f - drag * dt);
}

}  // namespace

BulletBody::BulletBody(int slot, const BodySettings& settings, std::span<const ColliderShape> colliders,
                       const BodyPose& pose)
    : slot_(slot),
      settings_(settings),
      colliders_(colliders.begin(), colliders.end()),
      shapes_(std::make_unique<BulletShapeSet>(colliders)) {
    emptyShape_ = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, emptyShape_.get(), btVector3(0, 0, 0));
    rigid_ = std::make_unique<btRigidBody>(info);
    Start(pose);
}

// Defined here, where the types the header only forward-declares are complete, as the unique_ptr
// members need for deletion.
BulletBody::~BulletBody() = default;

// Compares element by element, so the same colliders in another order count as different.
bool BulletBody::HasColliders(std::span<const ColliderShape> colliders) const {
    return colliders.size() == colliders_.size() &&
           std::equal(colliders.begin(), colliders.end(), colliders_.begin());
}

void BulletBody::Reuse(int slot, const BodySettings& settings, const BodyPose& pose) {
    slot_ = slot;
    settings_ = settings;
    mass_ = 1.0f;
    pendingForce_ = Vec3::Zero();
    inWorld_ = false;
    btRigidBody* rigid = rigid_.get();
    // Destroying and rebuilding at the same address drops all earlier Bullet state while the
    // unique_ptr goes on owning the same memory. The body must be out of the world, which would
    // otherwise still hold a pointer to it.
    rigid->~btRigidBody();
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, emptyShape_.get(), btVector3(0, 0, 0));
    ::new (static_cast<void*>(rigid)) btRigidBody(info);
    if (triggerPart_) {
        btCollisionObject* part = triggerPart_.get();
        part->~btCollisionObject();
        ::new (static_cast<void*>(part)) btCollisionObject();
        StartTriggerPart();
    }
    Start(pose);
}

void BulletBody::Start(const BodyPose& pose) {
    // Set before Apply, which derives the world inertia tensor and the interpolation transform
    // from the current transform.
    rigid_->setWorldTransform(ToBt(pose.position, pose.rotation));
    AttachShapes();
    Apply(settings_, true);
    Place(pose, nullptr);
}

void BulletBody::StartTriggerPart() {
    // Overlaps are detected but push nothing, and as a kinematic object it is moved only from this
    // class, not by the simulation.
    triggerPart_->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
    triggerPart_->forceActivationState(DISABLE_DEACTIVATION);
}

void BulletBody::Configure(const BodySettings& settings) {
    // Velocities and pending force survive a change of settings unless the type changes; the
    // comparison is made before Apply overwrites the old type.
    Apply(settings, settings.type != settings_.type);
}

void BulletBody::Reshape(std::span<const ColliderShape> colliders) {
    colliders_.assign(colliders.begin(), colliders.end());
    // Keeps the old shapes alive to the end of the function, because the Bullet objects point at
    // them until AttachShapes has switched them over.
    auto replaced = std::move(shapes_);
    shapes_ = std::make_unique<BulletShapeSet>(colliders);
    AttachShapes();
    Apply(settings_, false);
    // The body stays where it is; this gives a newly created trigger part the body's transform.
    Place(Pose(), nullptr);
}

void BulletBody::AttachShapes() {
    btCollisionShape* solid = shapes_->Solid();
    btCollisionShape* trigger = shapes_->Trigger();
    hasColliders_ = solid != nullptr || trigger != nullptr;
    // With only triggers the rigid body itself carries the trigger shape, so Apply must turn off
    // its contact response.
    mainIsTrigger_ = solid == nullptr && trigger != nullptr;
    rigid_->setCollisionShape(solid != nullptr ? solid : (trigger != nullptr ? trigger : emptyShape_.get()));
    if (solid != nullptr && trigger != nullptr) {
        if (!triggerPart_) {
            triggerPart_ = std::make_unique<btCollisionObject>();
            StartTriggerPart();
        }
        triggerPart_->setCollisionShape(trigger);
    } else {
        triggerPart_.reset();
    }
}

void BulletBody::Apply(const BodySettings& settings, bool resetMotion) {
    settings_ = settings;
    if (!CollisionMatrix::IsLayer(settings_.layer)) {
        settings_.layer = 0;
    }
    // Keeps the mass positive, as ApplyForceAndDrag divides by it.
    mass_ = settings_.mass > 0.0f ? settings_.mass : 1.0f;
    const BodyType type = settings_.type;

    int flags = rigid_->getCollisionFlags() & ~kTypeFlags;
    if (mainIsTrigger_) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    if (type == BodyType::Dynamic) {
        // Fallback for a body without colliders, whose empty shape has no inertia to offer: a mass
        // of 2 gives 0.2 on each axis.
        btVector3 inertia(0.1f * mass_, 0.1f * mass_, 0.1f * mass_);
        if (hasColliders_) {
            rigid_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
        }
        rigid_->setMassProps(mass_, inertia);
    } else {
        rigid_->setMassProps(0.0f, btVector3(0, 0, 0));
        flags |= type == BodyType::Kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                             : btCollisionObject::CF_STATIC_OBJECT;
    }
    // setMassProps(0) marks the body static; the flags set afterwards decide.
    rigid_->setCollisionFlags(flags);
    rigid_->updateInertiaTensor();

    if (type == BodyType::Dynamic && settings_.useGravity) {
        rigid_->setFlags(rigid_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        // The world hands its gravity to every dynamic body it adds unless told not to.
        rigid_->setFlags(rigid_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid_->setGravity(btVector3(0, 0, 0));
    }
    rigid_->setAngularFactor(ToBt(settings_.angularFactor));
    rigid_->setFriction(settings_.friction);
    rigid_->setRestitution(settings_.restitution);
    rigid_->setDamping(0.0f, 0.0f);  // drag is ours, see ApplyForceAndDrag

    // A smallest solid radius of 0.4 sets the motion threshold to 0.2. Without a solid radius,
    // continuous collision stays off.
    const float radius = shapes_->SmallestSolidRadius();
    if (type == BodyType::Dynamic && settings_.continuous && radius > 0.0f) {
        rigid_->setCcdMotionThreshold(kCcdThresholdShare * radius);
        rigid_->setCcdSweptSphereRadius(radius);
    } else {
        rigid_->setCcdMotionThreshold(0.0f);
        rigid_->setCcdSweptSphereRadius(0.0f);
    }

    if (type == BodyType::Static) {
        // The world puts static bodies to sleep as it adds them; they stay out of the step's work.
        rigid_->forceActivationState(ACTIVE_TAG);
    } else if (type == BodyType::Dynamic && settings_.canSleep) {
        // Forced, because Bullet's plain setActivationState does not leave DISABLE_DEACTIVATION,
        // which the body may have from earlier settings.
        rigid_->forceActivationState(ACTIVE_TAG);
        rigid_->setDeactivationTime(0.0f);
    } else {
        rigid_->forceActivationState(DISABLE_DEACTIVATION);
    }

    if (resetMotion || type != BodyType::Dynamic) {
        pendingForce_ = Vec3::Zero();
    }
    if (resetMotion) {
        rigid_->setLinearVelocity(btVector3(0, 0, 0));
        rigid_->setAngularVelocity(btVector3(0, 0, 0));
        rigid_->clearForces();
        // Bullet derives a kinematic body's velocity from the gap between interpolation and world
        // transform, so closing it avoids a false velocity in the first step.
        rigid_->setInterpolationWorldTransform(rigid_->getWorldTransform());
        rigid_->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        rigid_->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    }

    ObjectTag::Set(*rigid_, slot_, type);
    if (triggerPart_) {
        ObjectTag::Set(*triggerPart_, slot_, type);
    }
}

void BulletBody::AddTo(btDiscreteDynamicsWorld& world, int group, int mask) {
    world.addRigidBody(rigid_.get(), group, mask);
    if (triggerPart_) {
        world.addCollisionObject(triggerPart_.get(), group, mask);
    }
    inWorld_ = true;
}

void BulletBody::RemoveFrom(btDiscreteDynamicsWorld& world) {
    if (triggerPart_) {
        world.removeCollisionObject(triggerPart_.get());
    }
    world.removeRigidBody(rigid_.get());
    inWorld_ = false;
}

void BulletBody::Place(const BodyPose& pose, btDiscreteDynamicsWorld* world) {
    // Compares bits, not values: a rotation that differs only in the sign of a zero is just worked
    // out again.
    if (!hasPlacedBasis_ || std::memcmp(&placedRotation_, &pose.rotation, sizeof(Quat)) != 0) {
        placedBasis_ = btMatrix3x3(ToBt(pose.rotation));
        placedRotation_ = pose.rotation;
        hasPlacedBasis_ = true;
    }
    const btTransform t(placedBasis_, ToBt(pose.position));
    rigid_->setWorldTransform(t);
    // A kinematic body keeps its previous interpolation transform, from which Bullet works out the
    // velocity of this move.
    if (settings_.type != BodyType::Kinematic) {
        rigid_->setInterpolationWorldTransform(t);
    }
    if (settings_.type == BodyType::Dynamic) {
        Wake();
    }
    if (triggerPart_) {
        triggerPart_->setWorldTransform(t);
        triggerPart_->setInterpolationWorldTransform(t);
    }
    // Ray casts before the next step must already see the body where it now is.
    if (inWorld_ && world != nullptr) {
        world->updateSingleAabb(rigid_.get());
        if (triggerPart_) {
            world->updateSingleAabb(triggerPart_.get());
        }
    }
}

BodyPose BulletBody::Pose() const {
    const btTransform& t = rigid_->getWorldTransform();
    return {FromBt(t.getOrigin()), FromBt(t.getRotation())};
}

Vec3 BulletBody::AngularVelocity() const {
    return FromBt(rigid_->getAngularVelocity());
}

void BulletBody::SetAngularVelocity(Vec3 w) {
    if (settings_.type == BodyType::Dynamic) {
        rigid_->setAngularVelocity(ToBt(w));
        Wake();
    }
}

void BulletBody::AddForce(Vec3 f) {
    if (settings_.type == BodyType::Dynamic) {
        pendingForce_ += f;
    }
}

void BulletBody::ApplyForceAndDrag(float dt) {
    // The force lasts one step: it is cleared once used, and also dropped when the body is not
    // dynamic or is out of the world.
    const bool pushed = !(pendingForce_ == Vec3::Zero());
    if (!pushed && settings_.linearDrag <= 0.0f && settings_.angularDrag <= 0.0f) {
        return;
    }
    if (settings_.type != BodyType::Dynamic || !inWorld_) {
        pendingForce_ = Vec3::Zero();
        return;
    }
    Vec3 v = Velocity();
    if (pushed) {
        // A force of 10 on a mass of 2 over 0.02 s adds 0.1 to the velocity. Drag comes after, so
        // it slows this gain too.
        v = v + pendingForce_ * dt / mass_;
        pendingForce_ = Vec3::Zero();
    }
    if (settings_.linearDrag > 0.0f) {
        v *= DragFactor(settings_.linearDrag, dt);
    }
    rigid_->setLinearVelocity(ToBt(v));
    if (settings_.angularDrag > 0.0f) {
        rigid_->setAngularVelocity(rigid_->getAngularVelocity() * DragFactor(settings_.angularDrag, dt));
    }
    // Only a force wakes the body; drag alone lets it fall asleep.
    if (pushed) {
        Wake();
    }
}

void BulletBody::FollowWithTriggerPart(btDiscreteDynamicsWorld& world) {
    // Other types move only through Place, which already carries the trigger part along.
    if (triggerPart_ && inWorld_ && settings_.type == BodyType::Dynamic) {
        triggerPart_->setWorldTransform(rigid_->getWorldTransform());
        world.updateSingleAabb(triggerPart_.get());
    }
}

}  // namespace ff
