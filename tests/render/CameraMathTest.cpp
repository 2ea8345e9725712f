/*
 * Checks the projection from world to screen and the narrowing of the field of view on wide
 * screens, with plain numbers and no renderer. Test points are built from the camera's own rotated
 * axes, so the expected pixel follows from simple geometry whatever the pose. Screen x runs from
 * the left, y from the bottom, and z holds the depth along the view axis, negative behind the
 * camera. The field of view is the vertical one throughout; the horizontal one follows from the
 * aspect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/render/CameraMath.hpp"

namespace ff {
namespace {

// An upright 9:16 screen, so width and height mixed up in the projection would show.
constexpr int kW = 1080;
constexpr int kH = 1920;

CameraView MakeCamera(Vec3 position, Vec3 eulerDegrees, float fov = 60.0f) {
    CameraView camera;
    camera.position = position;
    camera.rotation = Quat::Euler(eulerDegrees);
    camera.fieldOfView = fov;
    return camera;
}

struct Pose {
    Vec3 position;
    Vec3 euler;
};

// Poses the game uses (behind and above, looking down) plus arbitrary ones.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}},
    {{0, 6, -9}, {25, 0, 0}},
    {{3, 2, 1}, {-10, 135, 0}},
    {{-4, 1, 7}, {40, -70, 15}},
};

TEST(CameraMath, PointsOnTheViewAxisMapToTheCentreAtTheirDistance) {
    for (const Pose& pose : kPoses) {
        const CameraView camera = MakeCamera(pose.position, pose.euler);
        const Vec3 forward = camera.rotation * Vec3::Forward();
        for (float distance : {0.5f, 3.0f, 40.0f}) {
            const Vec3 s = WorldToScreen(camera, kW, kH, pose.position + forward * distance);
            // The centre is (540, 960) for every pose and distance; only z changes along the axis.
            EXPECT_NEAR(s.x, kW * 0.5f, 1e-2f);
            EXPECT_NEAR(s.y, kH * 0.5f, 1e-2f);
            EXPECT_NEAR(s.z, distance, 1e-4f);
        }
    }
}

TEST(CameraMath, DepthIsTheDistanceAlongTheViewAxisNotTheRange) {
    const CameraView camera = MakeCamera({0, 6, -9}, {25, 30, 0});
    const Vec3 forward = camera.rotation * Vec3::Forward();
    const Vec3 right = camera.rotation * Vec3::Right();
    const Vec3 up = camera.rotation * Vec3::Up();
    // The straight distance is √(49 + 4 + 2.25) ≈ 7.43, so a depth taken as the range would miss 7
    // clearly.
    const Vec3 p = camera.position + forward * 7.0f + right * 2.0f - up * 1.5f;
    EXPECT_NEAR(WorldToScreen(camera, kW, kH, p).z, 7.0f, 1e-4f);
    EXPECT_LT(WorldToScreen(camera, kW, kH, camera.position - forward * 2.0f).z, 0.0f);
}

TEST(CameraMath, FrustumEdgesMapToTheScreenEdgesWithYFromTheBottom) {
    const float fov = 50.0f;
    const CameraView camera = MakeCamera({1, 2, 3}, {20, -40, 0}, fov);
    const Vec3 forward = camera.rotation * Vec3::Forward();
    const Vec3 right = camera.rotation * Vec3::Right();
    const Vec3 up = camera.rotation * Vec3::Up();
    const float d = 5.0f;
    // Half the height seen at depth 5: 5 × tan 25° ≈ 2.33. The half width is that times 9 / 16,
    // about 1.31.
    const float halfH = d * std::tan(fov * 0.5f * std::numbers::pi_v<float> / 180.0f);
    const float halfW = halfH * static_cast<float>(kW) / static_cast<float>(kH);
    const Vec3 c = camera.position + forward * d;

    struct Case {
        Vec3 world;
        float x, y;
    };
    // The last point lies halfway from the centre to the right and top edges, so it lands at three
    // quarters of the screen, (810, 1440), and shows that the mapping is linear between the edges.
    const Case cases[] = {
        {c + up * halfH, kW * 0.5f, kH},       // top edge
        {c - up * halfH, kW * 0.5f, 0.0f},     // bottom edge
        {c + right * halfW, kW, kH * 0.5f},    // right edge: +x is right
        {c - right * halfW, 0.0f, kH * 0.5f},  // left edge
        {c + right * (halfW * 0.5f) + up * (halfH * 0.5f), kW * 0.75f, kH * 0.75f},
    };
    for (const Case& k : cases) {
        const Vec3 s = WorldToScreen(camera, kW, kH, k.world);
        EXPECT_NEAR(s.x, k.x, 0.05f);
        EXPECT_NEAR(s.y, k.y, 0.05f);
        EXPECT_NEAR(s.z, d, 1e-4f);
    }
}

// The factor k both halves the angle and turns it into radians, and dividing by it undoes both.
// For 55 degrees at 16:9 the result is about 85.6.
float HorizontalDegrees(float vertical, float aspect) {
    const float k = std::numbers::pi_v<float> / 360.0f;
    return std::atan(std::tan(vertical * k) * aspect) / k;
}

TEST(CameraMath, AHorizontalLimitNarrowsOnlyScreensTooWideForIt) {
    struct Case {
        float maxHorizontal, aspect, expected;  // expected < 0: the horizontal view equals the limit
    };
    // At 16:9 the full 55 degrees would show 85.6 across, so a limit of 62 brings the vertical
    // view down to about 37.3. At 9:16 only about 32.6 are seen across, and nothing changes.
    const Case cases[] = {
        {0.0f, 16.0f / 9.0f, 55.0f},   // no limit
        {62.0f, 9.0f / 16.0f, 55.0f},  // an upright phone sees less than the limit
        {62.0f, 1.0f, 55.0f},          // square: 55 across as well
        {50.0f, 1.0f, 50.0f},          // square, a tighter limit
        {62.0f, 16.0f / 9.0f, -1.0f},  // a desktop window
        {62.0f, 21.0f / 9.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        const float fitted = FitFieldOfView(55.0f, c.maxHorizontal, c.aspect);
        if (c.expected >= 0.0f) {
            EXPECT_NEAR(fitted, c.expected, 1e-3f);
        } else {
            EXPECT_LT(fitted, 55.0f);
            // Converted back to horizontal, the narrowed view must meet the limit exactly and not
            // merely stay below it.
            EXPECT_NEAR(HorizontalDegrees(fitted, c.aspect), c.maxHorizontal, 1e-3f);
        }
    }
}

TEST(CameraMath, DegenerateInputsStayFinite) {
    const CameraView camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    // A point beside the camera has depth 0, where the perspective division has no result; the
    // centre is expected instead.
    const Vec3 inPlane = WorldToScreen(camera, kW, kH, {2, 1, 0});
    EXPECT_FLOAT_EQ(inPlane.x, kW * 0.5f);
    EXPECT_FLOAT_EQ(inPlane.y, kH * 0.5f);
    // A screen of height 0 has no aspect. Only finite coordinates are asked for, not particular
    // ones.
    const Vec3 noHeight = WorldToScreen(camera, 100, 0, {0, 0, 3});
    EXPECT_TRUE(std::isfinite(noHeight.x) && std::isfinite(noHeight.y));
}

}  // namespace
}  // namespace ff
