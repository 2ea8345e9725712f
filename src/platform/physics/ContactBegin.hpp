#pragma once
// A pair of bodies that started touching in the last step.

#include <array>

#include "platform/core/Vec3.hpp"
#include "platform/physics/PhysicsBodyId.hpp"

namespace ff {

struct ContactPoint {
    Vec3 onA;        // on the surface of body a
    Vec3 onB;        // on the surface of body b
    Vec3 normal;     // unit normal on b's surface, pointing towards a
    float distance;  // negative when the bodies overlap; may be slightly positive
};

struct ContactBegin {
    static constexpr int kMaxPoints = 4;

    PhysicsBodyId a;  // a.index < b.index
    PhysicsBodyId b;
    bool trigger = false;  // at least one of the two colliders is a trigger
    int pointCount = 0;
    std::array<ContactPoint, kMaxPoints> points{};
};

}  // namespace ff
