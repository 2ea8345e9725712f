/*
 * Builds the view and projection matrices of a CameraView and uses the same pair to turn world
 * points into pixels. The projection takes the field of view as given, so FitFieldOfView has to be
 * applied earlier, when the view is put together.
 */
#include "platform/render/CameraMath.hpp"

#include <cmath>
#include <numbers>

namespace ff {

Mat4 CameraViewMatrix(const CameraView& camera) {
    return Mat4::LookAtView(camera.position, camera.rotation);
}

Mat4 CameraProjection(const CameraView& camera, int width, int height) {
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    return Mat4::Perspective(camera.fieldOfView, aspect, camera.nearPlane, camera.farPlane);
}

Mat4 CameraViewProjection(const CameraView& camera, int width, int height) {
    return CameraProjection(camera, width, height) * CameraViewMatrix(camera);
}

float FitFieldOfView(float vertical, float maxHorizontal, float aspect) {
    if (maxHorizontal <= 0.0f || aspect <= 0.0f) return vertical;
    // Turns a full angle in degrees into half of it in radians, as the tangents below measure from
    // the view's axis to its edge.
    constexpr float kHalfRadians = std::numbers::pi_v<float> / 360.0f;
    const float halfTan = std::tan(vertical * kHalfRadians);
    const float maxHalfTan = std::tan(maxHorizontal * kHalfRadians);
    // With vertical 60, limit 60 and aspect 16:9, 0.577 * 1.78 = 1.03 exceeds 0.577, so the result
    // is 2 * atan(0.577 / 1.78), about 36 degrees.
    if (halfTan * aspect <= maxHalfTan) return vertical;
    return std::atan(maxHalfTan / aspect) / kHalfRadians;
}

Vec3 WorldToScreen(const CameraView& camera, int width, int height, Vec3 world) {
    const Vec3 view = CameraViewMatrix(camera).TransformPoint(world);
    const float halfW = static_cast<float>(width) * 0.5f;
    const float halfH = static_cast<float>(height) * 0.5f;
    float w = 0.0f;
    const Vec3 ndc = CameraProjection(camera, width, height).Project(view, &w);
    if (w == 0.0f) return {halfW, halfH, view.z};
    // Same mapping as glViewport(0, 0, width, height).
    return {(ndc.x + 1.0f) * halfW, (ndc.y + 1.0f) * halfH, view.z};
}

}  // namespace ff
