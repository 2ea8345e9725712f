/*
 * Checks the vertices and indices that BuildShapeMeshes puts in one shared pair of arrays, where a
 * ShapeRange picks out the indices of one shape. One test measures the extent of the shapes and
 * the length of their normals, the other the winding and area of their triangles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "platform/render/ShapeMeshes.hpp"

namespace ff {
namespace {

struct ShapeCase {
    MeshShape shape;
    Vec3 minCorner, maxCorner;
};

const ShapeCase kShapes[] = {
    {MeshShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshShape::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    {MeshShape::Plane, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
};

TEST(ShapeMeshes, UnitSizesAndUnitNormals) {
    const ShapeMeshes meshes = BuildShapeMeshes();
    for (const ShapeCase& c : kShapes) {
        const ShapeRange& range = meshes.Range(c.shape);
        ASSERT_GT(range.indexCount, 0u);
        ASSERT_EQ(range.indexCount % 3, 0u);
        // Start inside out, so the first vertex replaces both. Only vertices reached through this
        // shape's indices count, as the vertex array is shared.
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (uint32_t i = range.firstIndex; i < range.firstIndex + range.indexCount; ++i) {
            ASSERT_LT(meshes.indices[i], meshes.vertices.size());
            const ShapeVertex& v = meshes.vertices[meshes.indices[i]];
            EXPECT_NEAR(v.normal.Length(), 1.0f, 1e-4f);
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
            if (c.shape == MeshShape::Sphere) {
                EXPECT_NEAR(v.position.Length(), 0.5f, 1e-5f);
            }
        }
        for (const auto& [got, want] : {std::pair{lo, c.minCorner}, std::pair{hi, c.maxCorner}}) {
            EXPECT_NEAR(got.x, want.x, 1e-5f) << static_cast<int>(c.shape);
            EXPECT_NEAR(got.y, want.y, 1e-5f) << static_cast<int>(c.shape);
            EXPECT_NEAR(got.z, want.z, 1e-5f) << static_cast<int>(c.shape);
        }
    }
}

// Back-face culling relies on every triangle winding the same way, outwards.
TEST(ShapeMeshes, EveryTriangleFacesOutwardsAndHasArea) {
    const ShapeMeshes meshes = BuildShapeMeshes();
    for (const ShapeCase& c : kShapes) {
        const ShapeRange& range = meshes.Range(c.shape);
        for (uint32_t i = range.firstIndex; i < range.firstIndex + range.indexCount; i += 3) {
            const ShapeVertex& a = meshes.vertices[meshes.indices[i]];
            const ShapeVertex& b = meshes.vertices[meshes.indices[i + 1]];
            const ShapeVertex& d = meshes.vertices[meshes.indices[i + 2]];
            // The length of the cross product is twice the triangle's area, and its direction
            // follows the winding a, b, d.
            const Vec3 face = Cross(b.position - a.position, d.position - a.position);
            ASSERT_GT(face.Length(), 1e-7f) << "degenerate triangle in shape " << static_cast<int>(c.shape);
            const Vec3 centroid = (a.position + b.position + d.position) / 3.0f;
            // The solids are convex and centred on the origin, so a triangle's centroid points
            // outwards; the plane's centroids lie in the plane itself, where the dot product would
            // be zero.
            const Vec3 outward = c.shape == MeshShape::Plane ? Vec3::Up() : centroid;
            EXPECT_GT(Dot(face, outward), 0.0f) << "shape " << static_cast<int>(c.shape) << " triangle " << i;
            // The stored normals must face the same side as the winding, or a visible face would
            // be lit from behind.
            EXPECT_GT(Dot(face, a.normal + b.normal + d.normal), 0.0f);
        }
    }
}

}  // namespace
}  // namespace ff
