#pragma once
// Triangle meshes of the unit shapes a MeshDraw names (radius 0.5 sphere,
// 1x1x1 box, capsule 1 wide and 2 tall along y, 1x1 plane facing +y), all in
// one vertex and index array so a renderer uploads them once. Triangles wind
// so that cross(b - a, c - a) points out of the shape.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/render/RenderFrame.hpp"

namespace ff {

struct ShapeVertex {
    Vec3 position;
    Vec3 normal;
};

struct ShapeRange {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct ShapeMeshes {
    std::vector<ShapeVertex> vertices;
    std::vector<uint16_t> indices;     // into `vertices` (already offset per shape)
    std::array<ShapeRange, 4> ranges;  // by MeshShape

    const ShapeRange& Range(MeshShape shape) const { return ranges[static_cast<size_t>(shape)]; }
};

// `segments` around the round shapes' axis; rings follow from it. Each flat
// face (box sides, the plane) is divided into `faceCells` x `faceCells` quads.
ShapeMeshes BuildShapeMeshes(int segments = 32, int faceCells = 8);

}  // namespace ff
