#pragma once
// Rotations as unit quaternions (x, y, z, w). Quat{} is the identity;
// a zero quaternion can be made explicitly where data asks for one.

#include "platform/core/Vec3.hpp"

namespace ff {

struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {}; }

    // Rotation of `degrees` about `axis` (normalised here).
    static Quat AngleAxis(float degrees, Vec3 axis);
    // Rotation from Euler angles in degrees, applied z, then x, then y.
    static Quat Euler(Vec3 degrees);
    Vec3 ToEuler() const;

    constexpr bool operator==(const Quat&) const = default;
};

Quat operator*(const Quat& a, const Quat& b);
Vec3 operator*(const Quat& q, Vec3 v);
constexpr float Dot(const Quat& a, const Quat& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
Quat Normalize(const Quat& q);
Quat Inverse(const Quat& q);
// Normalised linear blend with t clamped to 0..1 (takes the short way round).
Quat Nlerp(const Quat& a, const Quat& b, float t);
// Spherical interpolation with t clamped to 0..1.
Quat Slerp(const Quat& a, const Quat& b, float t);
// Two rotations count as the same when their dot product is above 0.999999
// (signed: a quaternion and its negation, a whole turn apart, differ).
bool SameRotation(const Quat& a, const Quat& b);

}  // namespace ff
