#pragma once
// Rotations as unit quaternions (x, y, z, w). Quat{} is the identity;
// a zero quaternion can be made explicitly where data asks for one.
// The products, inverse and normalisation are inline: node placement runs
// them many times per frame.

#include <cmath>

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

inline Quat operator*(const Quat& a, const Quat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
inline Vec3 operator*(const Quat& q, Vec3 v) {
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}
constexpr float Dot(const Quat& a, const Quat& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
inline Quat Normalize(const Quat& q) {
    const float len = std::sqrt(Dot(q, q));
    if (len < 1e-12f) return Quat::Identity();
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}
inline Quat Inverse(const Quat& q) {
    const float n = Dot(q, q);
    if (n < 1e-12f) return Quat::Identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}
// Normalised linear blend with t clamped to 0..1 (takes the short way round).
Quat Nlerp(const Quat& a, const Quat& b, float t);
// Spherical interpolation with t clamped to 0..1.
Quat Slerp(const Quat& a, const Quat& b, float t);
// Two rotations count as the same when their dot product is above 0.999999
// (signed: a quaternion and its negation, a whole turn apart, differ).
bool SameRotation(const Quat& a, const Quat& b);

}  // namespace ff
