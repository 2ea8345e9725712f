#pragma once
// The game's exact vector helpers: move-towards, lerp with clamp01,
// angles. Their edge cases are part of the rules, so keep them exact.

#include "platform/core/Quat.hpp"
#include "platform/core/Rgba.hpp"
#include "platform/core/Vec3.hpp"

namespace ff {

constexpr float Clamp01(float t) {
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}
constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
// Each channel, alpha too (colour fades and flashes).
constexpr Rgba Lerp(Rgba a, Rgba b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Step from current towards target by at most `step`; lands on the target when it
// is no farther than a non-negative step. A negative step moves away.
Vec3 MoveTowards(Vec3 current, Vec3 target, float step);

// Unsigned angle in degrees (0..180); 0 when either vector is zero.
float Angle(Vec3 from, Vec3 to);
// Angle from `from` to `to`, negative when cross(from, to) points against `axis`.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);

// Non-negative remainder: -1 with three entries gives 2.
constexpr int WrapIndex(int value, int count) {
    const int r = value % count;
    return r < 0 ? r + count : r;
}

}  // namespace ff
