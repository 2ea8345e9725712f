#pragma once
// Camera: a perspective view from its node, looking along the node's +z.
// The main camera is the first active one tagged "MainCamera" (or else the
// first active one); its world-to-screen conversion gives pixels from the
// bottom-left corner and the depth in front of it in world units.

#include "platform/render/RenderFrame.hpp"
#include "platform/scene/Component.hpp"

namespace ff {

class Camera : public Component {
  public:
    static void Describe(TypeBuilder<Camera>& type);

    float fieldOfView = 60.0f;  // vertical, degrees
    // Wider screens narrow the vertical view so the horizontal one stays within
    // this many degrees (0: no limit).
    float maxHorizontalFieldOfView = 0.0f;
    float nearPlane = 0.1f;
    float farPlane = 200.0f;
    Rgba clearColor{0.45f, 0.62f, 0.82f, 1.0f};
    // A shake: moves only the drawn view (in the camera's own axes), never
    // the world-to-screen conversion the game measures with.
    Vec3 shakeOffset;

    CameraView View() const;
    CameraView DrawnView() const;  // View() with the shake
    Vec3 WorldToScreen(Vec3 world) const;

    static Camera* Main(World& world);
    // Through the main camera; without one, a camera at the origin looking along +z.
    static Vec3 MainWorldToScreen(World& world, Vec3 point);
};

}  // namespace ff
