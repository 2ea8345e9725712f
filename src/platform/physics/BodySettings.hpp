#pragma once
// How a body moves and whom it meets. Everything here can be changed at run
// time through the world; the colliders are given separately.

#include "platform/core/Vec3.hpp"

namespace ff {

// Static: never moves by itself, may still be placed. Kinematic: moved only
// by placement, yet pushes dynamic bodies and makes contacts with them.
// Dynamic: moved by the simulation.
enum class BodyType : unsigned char { Static, Kinematic, Dynamic };

struct BodySettings {
    BodyType type = BodyType::Static;
    float mass = 1.0f;  // dynamic bodies only; not positive counts as 1
    bool useGravity = true;
    float linearDrag = 0.0f;  // per step: v *= max(0, 1 - drag * dt), after forces
    float angularDrag = 0.0f;
    Vec3 angularFactor = Vec3::One();  // 0 on an axis locks rotation about it
    bool continuous = false;           // swept collision, for small fast bodies (a sphere
                                       // of the smallest solid radius, at the origin)
    bool canSleep = false;             // bodies the game drives must stay awake
    float friction = 0.5f;             // friction and restitution multiply with the other body's
    float restitution = 0.0f;
    int layer = 0;  // 0..31; anything else counts as 0
};

}  // namespace ff
