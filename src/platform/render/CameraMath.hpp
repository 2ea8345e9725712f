#pragma once
// The camera conversions the renderer draws with. The headless engine uses the
// same functions, so a world point lands on the same pixel in both.
// Convention: left-handed, x right, y up, the camera looks along its local +z;
// screen pixels count from the bottom-left corner.

#include "platform/core/Mat4.hpp"
#include "platform/render/RenderFrame.hpp"

namespace ff {

Mat4 CameraViewMatrix(const CameraView& camera);
// A zero height counts as a square viewport.
Mat4 CameraProjection(const CameraView& camera, int width, int height);
Mat4 CameraViewProjection(const CameraView& camera, int width, int height);

// The vertical field of view (degrees) of a camera whose horizontal view may
// not exceed `maxHorizontal` degrees on a screen of width ÷ height `aspect`:
// `vertical` itself while the horizontal view stays within it (or
// `maxHorizontal` is 0), else narrowed until it fits. A scene framed for a
// phone held upright so keeps its fighters at the same size across wide windows.
float FitFieldOfView(float vertical, float maxHorizontal, float aspect);

// x, y in pixels from the bottom-left of a width x height viewport, z the depth
// in front of the camera in world units (negative behind it). A point in the
// camera's own plane has no projection and maps to the screen centre.
Vec3 WorldToScreen(const CameraView& camera, int width, int height, Vec3 world);

}  // namespace ff
