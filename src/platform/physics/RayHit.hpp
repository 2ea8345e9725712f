#pragma once
// The nearest collider a ray met.

#include "platform/core/Vec3.hpp"
#include "platform/physics/PhysicsBodyId.hpp"

namespace ff {

struct RayHit {
    PhysicsBodyId body;
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;  // from the ray's origin
    bool trigger = false;
};

}  // namespace ff
