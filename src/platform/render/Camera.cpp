/*
 * Turns a camera component and its node's world transform into a CameraView, the plain value that
 * projection and drawing work from. View() is the steady view used for measuring, and DrawnView()
 * adds the shake on top of it. Main() walks the world's objects anew on each call, and the static
 * conversion goes through whichever camera it finds.
 */
#include "platform/render/Camera.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/render/CameraMath.hpp"
#include "platform/scene/World.hpp"

namespace ff {

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView);
    type.Field("maxHorizontalFieldOfView", &Camera::maxHorizontalFieldOfView);
    type.Field("nearPlane", &Camera::nearPlane);
    type.Field("farPlane", &Camera::farPlane);
    type.Field("clearColor", &Camera::clearColor);
}
FF_REGISTER_COMPONENT(Camera)

CameraView Camera::View() const {
    CameraView view;
    view.position = GetNode().WorldPosition();
    view.rotation = GetNode().WorldRotation();
    const ScreenSize screen = GetWorld().GetScreen();
    // A zero height gives aspect 1, the same fallback CameraProjection uses, so both agree on the
    // shape of the view.
    const float aspect =
        screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.0f;
    view.fieldOfView = FitFieldOfView(fieldOfView, maxHorizontalFieldOfView, aspect);
    view.nearPlane = nearPlane;
    view.farPlane = farPlane;
    view.clearColor = clearColor;
    return view;
}

CameraView Camera::DrawnView() const {
    CameraView view = View();
    // The offset is turned from the camera's axes into world axes before it joins the world
    // position.
    view.position = view.position + GetNode().TransformDirection(shakeOffset);
    return view;
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    const ScreenSize screen = GetWorld().GetScreen();
    return ff::WorldToScreen(View(), screen.width, screen.height, world);
}

Camera* Camera::Main(World& world) {
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    world.ForEachObject([&](SceneObject& o) {
        // Once a tagged camera is found the remaining objects are passed over, so the first tagged
        // one wins.
        if (tagged || !o.ActiveInHierarchy() || o.IsDestroyRequested()) return;
        Camera* c = o.GetComponent<Camera>();
        if (!c || !c->IsEnabled()) return;
        if (!first) first = c;
        if (o.tag == "MainCamera") tagged = c;
    });
    return tagged ? tagged : first;
}

Vec3 Camera::MainWorldToScreen(World& world, Vec3 point) {
    if (const Camera* camera = Main(world)) return camera->WorldToScreen(point);
    const ScreenSize screen = world.GetScreen();
    return ff::WorldToScreen(CameraView{}, screen.width, screen.height, point);
}

}  // namespace ff
