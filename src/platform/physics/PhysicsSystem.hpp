#pragma once
// The world's physics: every object with colliders becomes a body of the
// Bullet world (dynamic or kinematic with a PhysicsBody, static without).
// Nodes are the truth for placement: before each step every body whose node
// moved is placed there; after it dynamic bodies write their pose back.
// Collision begins and trigger entries go to the components of both objects.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Quat.hpp"
#include "platform/physics/ColliderShape.hpp"
#include "platform/physics/CollisionMatrix.hpp"
#include "platform/physics/PhysicsBodyId.hpp"
#include "platform/scene/Ref.hpp"

namespace ff {

class World;
class SceneObject;
class BulletWorld;
struct Collision;

struct RaycastHit {
    SceneObject* object = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
};

class PhysicsSystem {
  public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // One fixed step: placements in, simulation, poses out, callbacks.
    void Step(float seconds);
    // Nearest collider on the layers of `layerMask` along the ray, triggers included.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask);
    // Whether Raycast with these arguments finds anything; cheaper, for
    // questions that need no hit point (is the way blocked?).
    bool RaycastHitsAny(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask);

    void SetGravity(Vec3 gravity);
    void SetLayersCollide(int a, int b, bool collide);
    // Every layer meets every layer again (a new scene starts from this).
    void ResetLayers();

    // Colliders or the body of `object` changed: rebuild its body.
    void Refresh(SceneObject& object);
    PhysicsBodyId BodyOf(const SceneObject& object) const;
    // Bodies for `count` copies like `copy` (a pool's, built but not in the
    // scene), made now, so the copies' bodies take them when they spawn.
    void ReserveBodies(const SceneObject& copy, size_t count);
    BulletWorld& Bullet() { return *bullet_; }
    size_t BodyCount() const { return entries_.size(); }

  private:
    struct Entry {
        Ref<SceneObject> object;
        PhysicsBodyId body;
        Vec3 lastPosition;
        Quat lastRotation;
        bool dynamic = false;
    };

    void PushPlacements();
    void PullPoses();
    void DispatchContacts();
    void Remove(size_t index);
    Entry* EntryOf(PhysicsBodyId body);

    static constexpr uint32_t kNoEntry = UINT32_MAX;
    // The entry at `key` of an index, kNoEntry when there is none.
    static uint32_t Lookup(const std::vector<uint32_t>& index, uint32_t key) {
        return key < index.size() ? index[key] : kNoEntry;
    }
    static void Store(std::vector<uint32_t>& index, uint32_t key, size_t entry);
    static void Fit(std::vector<uint32_t>& index, size_t size);
    // The active colliders' shapes of `object` at its world scale, and the
    // layer of the first; `asSpawned`: of an object out of the scene, the
    // enabled colliders (the active ones once it is spawned).
    static int GatherShapes(const SceneObject& object, std::vector<ColliderShape>& shapes, bool asSpawned);

    World& world_;
    std::unique_ptr<BulletWorld> bullet_;
    std::vector<Entry> entries_;
    std::vector<ColliderShape> shapes_;  // Refresh's, kept with its room
    // Plain arrays rather than hash maps: looked up at every body call, and
    // keys (handle slots, body indices) are small and reused.
    std::vector<uint32_t> byObjectSlot_;  // object handle slot -> entry
    std::vector<uint32_t> byBodyIndex_;   // body index -> entry
};

}  // namespace ff
