#pragma once
// The Bullet objects of one body: a rigid body for its solid colliders (or
// for its triggers when it has only triggers) and, when it mixes both, a
// second trigger-only object that follows the rigid body. Changes of type,
// settings or shapes are made while the body is out of the world, which is
// what Bullet needs to take them (BulletWorld does the removing).

#include <memory>
#include <span>
#include <vector>

#include "platform/core/Vec3.hpp"
#include "platform/physics/BodyPose.hpp"
#include "platform/physics/BodySettings.hpp"
#include "platform/physics/ColliderShape.hpp"
#include "platform/physics/bullet/BulletConvert.hpp"

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btMatrix3x3.h>

class btCollisionObject;
class btCollisionShape;
class btDiscreteDynamicsWorld;

namespace ff {

class BulletShapeSet;

class BulletBody {
  public:
    BulletBody(int slot, const BodySettings& settings, std::span<const ColliderShape> colliders,
               const BodyPose& pose);
    ~BulletBody();

    // A body out of the world made what the constructor makes with these
    // colliders (which must be the ones it has): its Bullet objects are
    // constructed anew in place, its shapes kept, nothing allocated.
    void Reuse(int slot, const BodySettings& settings, const BodyPose& pose);
    bool HasColliders(std::span<const ColliderShape> colliders) const;
    BulletBody(const BulletBody&) = delete;
    BulletBody& operator=(const BulletBody&) = delete;

    // Out of the world only.
    void Configure(const BodySettings& settings);
    void Reshape(std::span<const ColliderShape> colliders);

    void AddTo(btDiscreteDynamicsWorld& world, int group, int mask);
    void RemoveFrom(btDiscreteDynamicsWorld& world);
    bool InWorld() const { return inWorld_; }
    bool HasColliders() const { return hasColliders_; }
    bool HasTriggerPart() const { return triggerPart_ != nullptr; }

    const BodySettings& Settings() const { return settings_; }
    BodyType Type() const { return settings_.type; }
    float Mass() const { return mass_; }

    // Teleports a dynamic body (velocity kept); a kinematic body gets the
    // velocity of this move in the next step, so it pushes what it meets.
    void Place(const BodyPose& pose, btDiscreteDynamicsWorld* world);
    BodyPose Pose() const;
    // The per-step reads and writes are inline: a fight's springs call them on every body.
    Vec3 Position() const { return FromBt(rigid_->getWorldTransform().getOrigin()); }

    Vec3 Velocity() const { return FromBt(rigid_->getLinearVelocity()); }
    void SetVelocity(Vec3 v) {
        if (settings_.type == BodyType::Dynamic) {
            rigid_->setLinearVelocity(ToBt(v));
            Wake();
        }
    }
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    void AddForce(Vec3 f);  // dynamic bodies only; applied in the next step

    // Before the step: this step's share of the force, then the drag.
    void ApplyForceAndDrag(float dt);
    // Whether ApplyForceAndDrag has anything to do (asked for every body every step).
    bool IsPushedOrDragged() const {
        return !(pendingForce_ == Vec3::Zero()) || settings_.linearDrag > 0.0f ||
               settings_.angularDrag > 0.0f;
    }
    // After the step: the trigger part follows a body the simulation moved.
    void FollowWithTriggerPart(btDiscreteDynamicsWorld& world);

    btRigidBody& Rigid() { return *rigid_; }
    const btRigidBody& Rigid() const { return *rigid_; }
    const btCollisionObject* TriggerPart() const { return triggerPart_.get(); }

  private:
    // Wakes a body that may sleep; one that never sleeps has nothing to wake
    // (Bullet would only zero its unused sleep timer), so no call is made.
    void Wake() {
        if (rigid_->getActivationState() != DISABLE_DEACTIVATION) rigid_->activate();
    }
    void Start(const BodyPose& pose);
    void StartTriggerPart();
    void AttachShapes();
    void Apply(const BodySettings& settings, bool resetMotion);

    int slot_;
    BodySettings settings_;
    std::vector<ColliderShape> colliders_;  // as given, to tell a spare body of the same shape
    float mass_ = 1.0f;
    Vec3 pendingForce_;
    bool inWorld_ = false;
    bool hasColliders_ = false;
    bool mainIsTrigger_ = false;
    std::unique_ptr<BulletShapeSet> shapes_;
    std::unique_ptr<btCollisionShape> emptyShape_;
    std::unique_ptr<btRigidBody> rigid_;
    std::unique_ptr<btCollisionObject> triggerPart_;
    // The basis of the last rotation placed, so placing the same one again
    // (a body moved, not turned) skips working it out.
    Quat placedRotation_;
    btMatrix3x3 placedBasis_;
    bool hasPlacedBasis_ = false;
};

}  // namespace ff
