#pragma once
// The physics world: rigid bodies named by ids, their colliders, layers and
// a collision matrix, one fixed step at a time, the contacts that began in
// the step, and ray casts. It knows nothing of scene objects; the engine
// places bodies from their nodes before a step and reads dynamic bodies'
// poses back after it.
//
// Who meets whom: two bodies meet when their layers meet both ways in the
// matrix and at least one of them is dynamic; without a dynamic body only a
// trigger and a kinematic body meet (so a body moved by placement that must
// enter trigger volumes is kinematic, not static). Triggers report entries
// and never push.
//
// Every operation taking an id does nothing (or returns a zero value) when
// the id names no living body, so handlers may hold ids of destroyed bodies.
// Non-finite vectors are ignored rather than handed to Bullet.

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Vec3.hpp"
#include "platform/physics/BodyPose.hpp"
#include "platform/physics/BodySettings.hpp"
#include "platform/physics/ColliderShape.hpp"
#include "platform/physics/CollisionMatrix.hpp"
#include "platform/physics/ContactBegin.hpp"
#include "platform/physics/PhysicsBodyId.hpp"
#include "platform/physics/RayHit.hpp"
#include "platform/physics/bullet/BulletBody.hpp"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace ff {

class ContactTracker;
class LayerPairFilter;

class BulletWorld {
  public:
    // Bodies a world has room for from the start (a busy scene's).
    static constexpr std::size_t kRoomForBodies = 256;

    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    void SetGravity(Vec3 gravity);
    Vec3 Gravity() const;

    // Bodies. A body starts enabled (in the simulation).
    PhysicsBodyId CreateBody(const BodySettings& settings, std::span<const ColliderShape> colliders,
                             const BodyPose& pose = {});
    void DestroyBody(PhysicsBodyId id);
    bool Contains(PhysicsBodyId id) const;
    std::size_t BodyCount() const { return liveBodies_; }
    // Builds bodies with these colliders, out of the world, until `count`
    // are kept spare for bodies to come (a pool's copies', made at its
    // load), so creating those later builds no Bullet objects. Spares kept
    // so always stay: a destroyed body is kept as long as the room lasts.
    void KeepSpares(std::span<const ColliderShape> colliders, std::size_t count);
    std::size_t SpareCount() const { return spares_.size(); }
    // Body indices handed out so far, free ones included (ids' index is below).
    std::size_t SlotCount() const { return bodies_.size(); }

    // A disabled body is out of the simulation, contacts and ray casts; its
    // touching pairs end, so it begins contacts anew once enabled again.
    void SetEnabled(PhysicsBodyId id, bool enabled);
    bool IsEnabled(PhysicsBodyId id) const;

    // A change of type zeroes the velocities and drops a pending force.
    void SetSettings(PhysicsBodyId id, const BodySettings& settings);
    void SetType(PhysicsBodyId id, BodyType type);
    void SetKinematic(PhysicsBodyId id, bool kinematic);  // between kinematic and dynamic
    BodySettings Settings(PhysicsBodyId id) const;
    void SetColliders(PhysicsBodyId id, std::span<const ColliderShape> colliders);

    // Placement: dynamic bodies are teleported keeping their velocity;
    // kinematic ones move with the velocity of this move in the next step.
    void SetPose(PhysicsBodyId id, const BodyPose& pose);
    BodyPose GetPose(PhysicsBodyId id) const;
    // The position alone (no rotation worked out from the body's basis).
    Vec3 Position(PhysicsBodyId id) const {
        const BulletBody* body = Find(id);
        return body != nullptr ? body->Position() : Vec3::Zero();
    }

    // Motion of dynamic bodies; kinematic and static bodies ignore these.
    // A kinematic body reports the velocity of its last placement move.
    // The calls made on every body every step are inline.
    Vec3 Velocity(PhysicsBodyId id) const {
        const BulletBody* body = Find(id);
        return body != nullptr ? body->Velocity() : Vec3::Zero();
    }
    void SetVelocity(PhysicsBodyId id, Vec3 velocity) {
        if (BulletBody* body = Find(id); body != nullptr && IsFinite(velocity)) body->SetVelocity(velocity);
    }
    Vec3 AngularVelocity(PhysicsBodyId id) const;
    void SetAngularVelocity(PhysicsBodyId id, Vec3 velocity);
    // velocity += change at once, whatever the mass.
    void AddVelocityChange(PhysicsBodyId id, Vec3 change) {
        if (BulletBody* body = Find(id); body != nullptr && IsFinite(change))
            body->SetVelocity(body->Velocity() + change);
    }
    // In the next step velocity += force * dt / mass; then the force is gone.
    void AddForce(PhysicsBodyId id, Vec3 force);

    // Layers: each body has one; the symmetric matrix says which meet.
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const { return matrix_.Collides(a, b); }

    // Exactly one simulation step of dt seconds (none for dt <= 0).
    void Step(float dt);
    // The pairs that began touching in the last step, each reported once per
    // start of contact. Ids may name bodies destroyed since: check Contains.
    const std::vector<ContactBegin>& ContactBegins() const;

    // Nearest collider along the ray on a layer of layerMask (bit i = layer
    // i), triggers included, whatever the collision matrix says. A ray
    // starting inside a collider does not hit that collider.
    // Whether RayCast with these arguments would hit anything, and a body it
    // would hit (not always the nearest). Cheaper: the colliders Bullet's
    // broadphase would test are found by their bounds without walking its
    // trees, and testing stops at the first hit; a hit exists exactly when
    // RayCast finds one, since which candidate comes first changes only which
    // hit is the nearest.
    std::optional<PhysicsBodyId> RayHitsAny(Vec3 origin, Vec3 direction, float maxDistance,
                                            std::uint32_t layerMask) const;
    std::optional<RayHit> RayCast(Vec3 origin, Vec3 direction, float maxDistance,
                                  std::uint32_t layerMask) const;

  private:
    BulletBody* Find(PhysicsBodyId id) const {
        if (id.IsNull() || id.index >= bodies_.size() || generations_[id.index] != id.generation)
            return nullptr;
        return bodies_[id.index].get();
    }
    // Without a branch per component (asked on every body call): zero times
    // a finite value is zero, times an infinity or NaN it is NaN.
    static bool IsFinite(Vec3 v) { return 0.0f * v.x + 0.0f * v.y + 0.0f * v.z == 0.0f; }
    static bool IsFinite(const Quat& q) { return 0.0f * q.x + 0.0f * q.y + 0.0f * q.z + 0.0f * q.w == 0.0f; }
    // Whether a ray (its direction normalised) can hit anything at all: finite,
    // with a direction and a length, and on some layer.
    static bool RayCanHit(Vec3 origin, Vec3 unit, float maxDistance, std::uint32_t layerMask);
    void NoteStepWork(std::uint32_t slot);
    void SetStepWork(std::uint32_t slot, std::uint8_t work);
    void Insert(BulletBody& body);
    // Bullet takes type, shape and filter changes only from bodies out of
    // the world: these take the body out and put it back. Its touching
    // pairs go on, so staying in contact through a change begins nothing.
    bool TakeOut(BulletBody& body);
    void PutBack(BulletBody& body, bool wasIn);

    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<LayerPairFilter> pairFilter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<ContactTracker> contacts_;

    std::vector<std::unique_ptr<BulletBody>> bodies_;  // by slot; null when free
    // Destroyed bodies kept for a new body with the same colliders (a spawned
    // coin's), so spawning builds no Bullet objects. Most recent last.
    static constexpr size_t kMostSpares = 64;
    std::vector<std::unique_ptr<BulletBody>> spares_;
    size_t mostSpares_ = kMostSpares;         // the room spares_ holds: kMostSpares and what KeepSpares made
    std::vector<std::uint32_t> generations_;  // by slot
    // By slot: what the step must do for the body besides Bullet's own work.
    static constexpr std::uint8_t kPushedOrDragged = 1;  // a force to apply or drag to take
    static constexpr std::uint8_t kHasTriggerPart = 2;   // its trigger part follows it
    std::vector<std::uint8_t> stepWork_;
    int pushedOrDragged_ = 0;  // slots with kPushedOrDragged
    int withTriggerPart_ = 0;  // slots with kHasTriggerPart
    std::vector<std::uint32_t> freeSlots_;
    std::size_t liveBodies_ = 0;
    CollisionMatrix matrix_;
};

}  // namespace ff
