#pragma once
// What the frame loop and game code need of physics. The Bullet-backed
// implementation lives beside this header; a world without bodies uses
// the empty one.

#include <cstdint>
#include <optional>

#include "platform/core/Vec3.hpp"

namespace ff {

class SceneObject;

struct RayHit {
    SceneObject* object = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
};

class PhysicsSystem {
public:
    virtual ~PhysicsSystem() = default;
    // One fixed step: push moved placements, simulate, write poses back, and
    // tell components about collision begins and trigger entries.
    virtual void Step(float seconds) = 0;
    // Nearest collider hit along the ray on the layers of `layerMask`, triggers included.
    virtual std::optional<RayHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                          uint32_t layerMask) = 0;
};

class NoPhysics final : public PhysicsSystem {
public:
    void Step(float) override {}
    std::optional<RayHit> Raycast(Vec3, Vec3, float, uint32_t) override { return std::nullopt; }
};

}  // namespace ff
