#pragma once
// One collider of a body, in the body's own frame.

#include "platform/core/Vec3.hpp"

namespace ff {

enum class ShapeType : unsigned char { Sphere, Box, Capsule };

struct ColliderShape {
    ShapeType type = ShapeType::Sphere;
    Vec3 center;                         // offset from the body's origin
    float radius = 0.5f;                 // sphere and capsule
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float height = 2.0f;                 // capsule, end to end along local y, caps included
    bool isTrigger = false;              // reports entries, never pushes anything

    static ColliderShape Sphere(float r, Vec3 c = {}) {
        ColliderShape s;
        s.type = ShapeType::Sphere;
        s.radius = r;
        s.center = c;
        return s;
    }
    static ColliderShape Box(Vec3 half, Vec3 c = {}) {
        ColliderShape s;
        s.type = ShapeType::Box;
        s.halfExtents = half;
        s.center = c;
        return s;
    }
    static ColliderShape Capsule(float r, float h, Vec3 c = {}) {
        ColliderShape s;
        s.type = ShapeType::Capsule;
        s.radius = r;
        s.height = h;
        s.center = c;
        return s;
    }
    // Same kind, size and place: a body built for one fits the other.
    bool operator==(const ColliderShape&) const = default;

    ColliderShape AsTrigger() const {
        ColliderShape s = *this;
        s.isTrigger = true;
        return s;
    }
};

}  // namespace ff
