/*
 * Holds a colour and multiplies two channel by channel, alpha included, without clamping the
 * result.
 */
#pragma once
// A colour of four 32-bit floats, each 0..1.

namespace ff {

struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Rgba() = default;
    // Three values give an opaque colour, whereas Rgba{} has alpha 0.
    constexpr Rgba(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Rgba White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Rgba Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    constexpr Rgba operator*(const Rgba& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Rgba&) const = default;
};

}  // namespace ff
