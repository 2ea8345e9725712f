#pragma once
// What one frame draws, gathered from the scene by the engine and handed to a
// renderer backend. Plain data: the GL backend draws it, the headless world
// ignores it, tests can inspect it. Screen-space items use pixels from the
// bottom-left corner of the window.

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Mat4.hpp"
#include "platform/core/Rgba.hpp"

namespace ff {

enum class MeshShape : uint8_t { Sphere, Box, Capsule, Plane };

struct MeshDraw {
    MeshShape shape = MeshShape::Sphere;
    Mat4 model;  // unit shape (radius 0.5 sphere, 1x1x1 box, capsule 1 wide 2 tall, 1x1 plane)
    Rgba color = Rgba::White();
    float rim = 0.35f;      // strength of the rim light
    float emission = 0.0f;  // 0 lit, 1 unlit full colour
};

struct BlobShadowDraw {
    Vec3 center;  // on the ground
    float radius = 0.5f;
    float opacity = 0.35f;
};

// Polylines and trails keep their points in the frame's shared point arrays
// (first index + count), so a steady frame reuses its storage.
struct LineDraw {
    uint32_t firstPoint = 0;  // into RenderFrame::linePoints, world space
    uint32_t pointCount = 0;
    float width = 0.1f;  // world units
    Rgba color = Rgba::White();
};

struct TrailPoint {
    Vec3 position;  // world space
    float age = 0;  // 0 (new) .. 1 (faded)
};

struct TrailDraw {
    uint32_t firstPoint = 0;  // into RenderFrame::trailPoints, oldest first
    uint32_t pointCount = 0;
    float width = 0.2f;
    Rgba color = Rgba::White();
};

struct ParticleDraw {
    Vec3 position;      // world space, camera-facing quad
    float size = 0.1f;  // world units across
    Rgba color = Rgba::White();
};

struct UiRectDraw {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, bottom-left corner of the rectangle
    float cornerRadius = 0;                     // pixels
    Rgba color = Rgba::White();
};

enum class TextAlign : uint8_t { Left, Center, Right };

struct UiTextDraw {
    std::string text;
    float x = 0, y = 0, width = 0, height = 0;  // the label's rectangle in pixels
    float size = 32;                            // pixel height of a line
    Rgba color = Rgba::White();
    TextAlign align = TextAlign::Center;
    bool bold = false;
    Rgba outlineColor{0, 0, 0, 0};  // drawn under the letters when visible
    float outlineWidth = 0;         // fraction of `size`
};

struct CameraView {
    Vec3 position;
    Quat rotation;           // looks along its local +z
    float fieldOfView = 60;  // vertical, degrees
    float nearPlane = 0.1f;
    float farPlane = 200.0f;
    Rgba clearColor{0.45f, 0.62f, 0.82f, 1.0f};
};

// UI items are drawn in list order after the 3D world (later is on top).
// Texts longer than the string's small buffer allocate; labels are short.
struct UiDraw {
    enum class Kind : uint8_t { Rect, Text } kind = Kind::Rect;
    UiRectDraw rect;
    UiTextDraw text;
};

struct RenderFrame {
    int viewportWidth = 0;
    int viewportHeight = 0;
    CameraView camera;
    Vec3 lightDirection{-0.4f, -1.0f, 0.35f};  // direction the light travels
    std::vector<MeshDraw> meshes;
    std::vector<BlobShadowDraw> shadows;
    std::vector<LineDraw> lines;
    std::vector<Vec3> linePoints;
    std::vector<TrailDraw> trails;
    std::vector<TrailPoint> trailPoints;
    std::vector<ParticleDraw> particles;
    std::vector<UiDraw> ui;

    // The lists take their room once, for a busy fight (every fighter's trails
    // and bursts at once), so the first punch that leaves a trail does not
    // grow one in the middle of a fight.
    RenderFrame() {
        meshes.reserve(128);
        shadows.reserve(32);
        lines.reserve(16);
        linePoints.reserve(256);
        trails.reserve(8);
        trailPoints.reserve(8 * 48);  // eight trails of TrailView's most points
        particles.reserve(8 * 64);    // eight bursts of ParticleBurst's most particles
        ui.reserve(128);
    }

    // Append helpers that keep the shared point arrays and the UI list in step.
    void AddLine(std::span<const Vec3> points, float width, Rgba color) {
        lines.push_back(
            {static_cast<uint32_t>(linePoints.size()), static_cast<uint32_t>(points.size()), width, color});
        linePoints.insert(linePoints.end(), points.begin(), points.end());
    }
    void AddTrail(std::span<const TrailPoint> points, float width, Rgba color) {
        trails.push_back(
            {static_cast<uint32_t>(trailPoints.size()), static_cast<uint32_t>(points.size()), width, color});
        trailPoints.insert(trailPoints.end(), points.begin(), points.end());
    }
    void AddRect(const UiRectDraw& rect) {
        UiDraw& d = ui.emplace_back();
        d.kind = UiDraw::Kind::Rect;
        d.rect = rect;
    }
    void AddText(UiTextDraw text) {
        UiDraw& d = ui.emplace_back();
        d.kind = UiDraw::Kind::Text;
        d.text = std::move(text);
    }

    void Clear() {
        meshes.clear();
        shadows.clear();
        lines.clear();
        linePoints.clear();
        trails.clear();
        trailPoints.clear();
        particles.clear();
        ui.clear();
    }
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
};

}  // namespace ff
