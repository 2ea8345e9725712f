/*
 * Implements the rotation, vector and matrix maths declared in the core headers. Angles come in
 * and go out as degrees and become radians only around the trigonometric calls. Quaternions carry
 * rotations: Trs turns one into matrix columns, and LookAtView reuses Trs with the inverse
 * rotation. Products of quaternions and of matrices both apply the right-hand operand first, so
 * the order of factors matters.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Mat4.hpp"
#include "platform/core/MathHelpers.hpp"

namespace ff {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const Vec3 n = Normalize(axis);
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
    return AngleAxis(d.y, Vec3::Up()) * AngleAxis(d.x, Vec3::Right()) * AngleAxis(d.z, Vec3::Forward());
}

Vec3 Quat::ToEuler() const {
    // Inverse of Euler(): yaw (y), pitch (x), roll (z).
    const float sinPitch = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    const float pitch = std::asin(sinPitch);
    const float yaw = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    const float roll = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    return {pitch * kRadToDeg, yaw * kRadToDeg, roll * kRadToDeg};
}

Quat operator*(const Quat& a, const Quat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates without building a matrix, and expects a unit quaternion. For 90 degrees about y and v =
// (0, 0, 1), t is about (1.414, 0, 0), and the sum gives (1, 0, 0).
Vec3 operator*(const Quat& q, Vec3 v) {
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}

Quat Normalize(const Quat& q) {
    const float len = std::sqrt(Dot(q, q));
    if (len < 1e-12f) return Quat::Identity();
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

// Dividing the conjugate by the squared length also inverts quaternions that are not of unit
// length.
Quat Inverse(const Quat& q) {
    const float n = Dot(q, q);
    if (n < 1e-12f) return Quat::Identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quat Nlerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation, so a negative dot product flips b to blend along the shorter
    // arc.
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float s = 1.0f - t;
    return Normalize(Quat{a.x * s + b.x * t * sign, a.y * s + b.y * t * sign, a.z * s + b.z * t * sign,
                          a.w * s + b.w * t * sign});
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    float cosTheta = Dot(a, b);
    Quat end = b;
    if (cosTheta < 0.0f) {
        cosTheta = -cosTheta;
        end = {-b.x, -b.y, -b.z, -b.w};
    }
    // Near-equal rotations make sinTheta almost zero, so the divisions below would lose precision
    // or fail. Since end is already flipped, Nlerp does not flip it again.
    if (cosTheta > 0.9995f) return Nlerp(a, end, t);
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Normalize(
        Quat{a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb, a.w * wa + end.w * wb});
}

bool SameRotation(const Quat& a, const Quat& b) {
    // No absolute value: q and -q (a whole turn apart) do not count as the same.
    return Dot(a, b) > 0.999999f;
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float step) {
    const Vec3 delta = target - current;
    const float dist = delta.Length();
    // The zero-distance test comes first so that a negative step never divides by zero. From 0
    // towards 10 on one axis, step 3 gives 3 and step -3 gives -3.
    if (dist == 0.0f || (step >= 0.0f && dist <= step)) return target;
    return current + delta / dist * step;
}

float Angle(Vec3 from, Vec3 to) {
    const float denom = std::sqrt(from.SquaredLength() * to.SquaredLength());
    if (denom < 1e-15f) return 0.0f;
    const float c = std::clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRadToDeg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    const float a = Angle(from, to);
    // Opposite vectors have a zero cross product and so give +180.
    return Dot(Cross(from, to), axis) < 0.0f ? -a : a;
}

// Each of the first three columns is a scaled axis after rotation, so points are scaled, then
// rotated, then moved.
Mat4 Mat4::Trs(Vec3 t, const Quat& r, Vec3 s) {
    Mat4 out;
    const Vec3 cx = r * Vec3{s.x, 0, 0};
    const Vec3 cy = r * Vec3{0, s.y, 0};
    const Vec3 cz = r * Vec3{0, 0, s.z};
    const Vec3 cols[3] = {cx, cy, cz};
    for (int c = 0; c < 3; ++c) {
        out.m[c * 4 + 0] = cols[c].x;
        out.m[c * 4 + 1] = cols[c].y;
        out.m[c * 4 + 2] = cols[c].z;
        out.m[c * 4 + 3] = 0.0f;
    }
    out.m[12] = t.x;
    out.m[13] = t.y;
    out.m[14] = t.z;
    out.m[15] = 1.0f;
    return out;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // Left-handed view space (camera looks along +z) into GL clip space.
    Mat4 out;
    const float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    for (float& v : out.m)
        v = 0.0f;
    out.At(0, 0) = f / aspect;
    out.At(1, 1) = f;
    // Depth maps to -1 at zNear and 1 at zFar after the divide by w. With planes 1 and 3 the two
    // terms are 2 and -3: z = 1 gives -1 / 1, and z = 3 gives 3 / 3.
    out.At(2, 2) = (zFar + zNear) / (zFar - zNear);
    out.At(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    out.At(3, 2) = 1.0f;
    return out;
}

// Undoes the camera's placement. An unrotated eye at (0, 0, -5) gives t = (0, 0, 5), so the world
// origin lies 5 units ahead.
Mat4 Mat4::LookAtView(Vec3 eye, const Quat& rotation) {
    const Quat inv = Inverse(rotation);
    const Vec3 t = inv * (-eye);
    return Trs(t, inv, Vec3::One());
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

Vec3 Mat4::Project(Vec3 p, float* wOut) const {
    const Vec3 v = TransformPoint(p);
    const float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    if (wOut) *wOut = w;
    // With a Perspective matrix w is the view depth, negative behind the camera. A zero w returns
    // the undivided point, so callers can check wOut.
    return w != 0.0f ? v / w : v;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.At(r, k) * b.At(k, c);
            out.At(r, c) = sum;
        }
    return out;
}

}  // namespace ff
