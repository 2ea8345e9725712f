/*
 * Plain vector arithmetic that keeps no state and checks no input, apart from Normalize's guard
 * against tiny lengths. Everything but the functions that take a square root can run at compile
 * time. The named directions fix the axes: x is right, y up and z forward.
 */
#pragma once
// Three 32-bit floats: positions, directions and velocities of the world.

#include <cmath>

namespace ff {

struct Vec3 {
    // Codec<Vec3> fills a vector through a pointer to x, so x, y and z must stay floats, side by
    // side and in this order.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vec3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vec3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SquaredLength() const { return x * x + y * y + z * z; }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// With these axes Cross(Right(), Up()) is (0, 0, 1), which is Forward(); swapping the arguments
// flips the sign.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 Scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}

// Vectors shorter than this normalise to zero.
inline constexpr float kNormalizeEpsilon = 1e-5f;

// Unit vector along v; a (near) zero vector stays zero.
inline Vec3 Normalize(Vec3 v) {
    const float len = v.Length();
    // A NaN length fails this test as well and gives zero. (3, 0, 4) has length 5 and becomes
    // (0.6, 0, 0.8).
    return len > kNormalizeEpsilon ? v / len : Vec3::Zero();
}

}  // namespace ff
