/*
 * Builds the sphere, capsule, box and plane into one shared vertex and index array. Round shapes
 * come from a profile of arcs that Lathe turns about the y axis, flat ones from subdivided square
 * faces. AddShape wraps each build and records which indices it appended, so shapes are found
 * through their range and not by build order. Indices are 16 bit and count from the start of the
 * shared array, which limits all shapes together to 65536 vertices.
 */
#include "platform/render/ShapeMeshes.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ff {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The normal is stored apart from the position because the capsule's arcs are not centred on the
// origin, so it can't be derived from radius and y.
struct ProfilePoint {
    float radius, y;
    float normalRadial, normalY;
};

// Turns a profile (top to bottom) about the y axis.
void Lathe(const std::vector<ProfilePoint>& profile, int segments, ShapeMeshes& out) {
    const auto base = static_cast<uint16_t>(out.vertices.size());
    for (const ProfilePoint& p : profile) {
        // The last column repeats the first, so the quads below need no wrap-around at the seam:
        // 32 segments make 33 vertices per ring.
        for (int j = 0; j <= segments; ++j) {
            const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const float c = std::cos(a), s = std::sin(a);
            out.vertices.push_back(
                {{p.radius * c, p.y, p.radius * s}, {p.normalRadial * c, p.normalY, p.normalRadial * s}});
        }
    }
    const int stride = segments + 1;
    const auto rings = static_cast<int>(profile.size());
    for (int i = 0; i + 1 < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            // a and c are neighbours on the upper ring, b and d lie below them. The winding faces
            // outwards only because profiles run top to bottom; a reversed one would turn the
            // surface inside out.
            const auto a = static_cast<uint16_t>(base + i * stride + j);
            const auto b = static_cast<uint16_t>(a + stride);
            const auto c = static_cast<uint16_t>(a + 1);
            const auto d = static_cast<uint16_t>(b + 1);
            // Skip the slivers that collapse onto a pole.
            if (profile[static_cast<size_t>(i)].radius > 0.0f)
                out.indices.insert(out.indices.end(), {a, c, b});
            // The mirrored case: when the lower ring is a pole, b and d coincide and only the
            // first triangle has any area.
            if (profile[static_cast<size_t>(i + 1)].radius > 0.0f)
                out.indices.insert(out.indices.end(), {b, c, d});
        }
    }
}

// Arc of a radius 0.5 circle centred at `centreY`, from polar angle `from` to
// `to` (0 is straight up, pi straight down).
void AddArc(std::vector<ProfilePoint>& profile, float centreY, float from, float to, int steps) {
    // Both ends are included, so steps + 1 points are added. steps is a divisor and has to be at
    // least 1.
    for (int i = 0; i <= steps; ++i) {
        const float phi = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        float s = std::sin(phi);
        // The sine of the float kPi is a tiny negative number, not 0, and Lathe compares the
        // radius with 0.
        if (std::fabs(s) < 1e-6f) s = 0.0f;  // poles close exactly
        profile.push_back({0.5f * s, centreY + 0.5f * std::cos(phi), s, std::cos(phi)});
    }
}

// A unit square face at n / 2, divided into cells x cells quads: flat shapes
// are lit per vertex, and the finer grid carries the view-dependent terms.
void AddFace(Vec3 n, Vec3 u, Vec3 v, int cells, ShapeMeshes& out) {
    const auto base = static_cast<uint16_t>(out.vertices.size());
    // The corner where u and v are both lowest; the grid grows from it along u and v.
    const Vec3 corner = n * 0.5f - u * 0.5f - v * 0.5f;
    const float step = 1.0f / static_cast<float>(cells);
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i)
            out.vertices.push_back(
                {corner + u * (step * static_cast<float>(i)) + v * (step * static_cast<float>(j)), n});
    }
    const int stride = cells + 1;
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const auto a = static_cast<uint16_t>(base + j * stride + i);
            const auto b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + stride + 1);
            const auto d = static_cast<uint16_t>(a + stride);
            // Both triangles turn from u towards v, so they face along n only if cross(u, v)
            // equals n. Callers have to choose u and v in that order.
            out.indices.insert(out.indices.end(), {a, b, c, a, c, d});
        }
    }
}

// build may only append to out, since the range is the stretch of indices between the sizes before
// and after it.
template <typename Build>
void AddShape(MeshShape shape, ShapeMeshes& out, Build&& build) {
    ShapeRange& range = out.ranges[static_cast<size_t>(shape)];
    range.firstIndex = static_cast<uint32_t>(out.indices.size());
    build();
    range.indexCount = static_cast<uint32_t>(out.indices.size()) - range.firstIndex;
}

}  // namespace

ShapeMeshes BuildShapeMeshes(int segments, int faceCells) {
    // At least one cell, because AddFace divides by it.
    faceCells = std::max(faceCells, 1);
    ShapeMeshes out;
    // With 32 segments the sphere has 16 steps from pole to pole and each capsule cap has 8. Fewer
    // than 4 segments would leave a cap with no step.
    const int rings = segments / 2;
    AddShape(MeshShape::Sphere, out, [&] {
        std::vector<ProfilePoint> profile;
        AddArc(profile, 0.0f, 0.0f, kPi, rings);
        Lathe(profile, segments, out);
    });
    AddShape(MeshShape::Capsule, out, [&] {
        std::vector<ProfilePoint> profile;
        // The upper arc ends and the lower one starts at radius 0.5, at y 0.5 and -0.5. Lathe
        // joins these two rings like any others, and that band is the capsule's straight wall.
        AddArc(profile, 0.5f, 0.0f, kPi * 0.5f, rings / 2);
        AddArc(profile, -0.5f, kPi * 0.5f, kPi, rings / 2);
        Lathe(profile, segments, out);
    });
    AddShape(MeshShape::Box, out, [&] {
        // u and v swap places between opposite faces to keep cross(u, v) equal to n.
        AddFace({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, faceCells, out);
        AddFace({-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, faceCells, out);
        AddFace({0, 1, 0}, {0, 0, 1}, {1, 0, 0}, faceCells, out);
        AddFace({0, -1, 0}, {1, 0, 0}, {0, 0, 1}, faceCells, out);
        AddFace({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, faceCells, out);
        AddFace({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, faceCells, out);
    });
    AddShape(MeshShape::Plane, out, [&] {
        // A box face with its centre moved down onto y = 0.
        const auto first = out.vertices.size();
        AddFace({0, 1, 0}, {0, 0, 1}, {1, 0, 0}, faceCells, out);
        for (size_t i = first; i < out.vertices.size(); ++i)
            out.vertices[i].position.y = 0.0f;
    });
    return out;
}

}  // namespace ff
