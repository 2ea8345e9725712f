#pragma once
// Column-major 4x4 matrix for placement and projection.

#include "platform/core/Quat.hpp"

namespace ff {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    static Mat4 Trs(Vec3 t, const Quat& r, Vec3 s);
    static Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Mat4 LookAtView(Vec3 eye, const Quat& rotation);  // camera looks along its +z

    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }
    Vec3 TransformPoint(Vec3 p) const;
    // Full homogeneous transform; returns (x, y, z) / w and w itself.
    Vec3 Project(Vec3 p, float* wOut) const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);

}  // namespace ff
