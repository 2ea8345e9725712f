/*
 * Builds one small world in a fixture, has GatherRenderFrame flatten it into the plain lists of a
 * RenderFrame, and compares them with values worked out from the scene. A test changes the world,
 * steps it where input or trails need a tick, gathers, then reads the frame. Points of lines and
 * trails sit in shared arrays that the draws index by first point and count. Overlay labels last
 * for one frame only, so their test gathers from inside the step, through a renderer of its own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "audio/AllocationCounter.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/CameraMath.hpp"
#include "platform/render/RenderGather.hpp"
#include "platform/render/RenderViews.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/ExpectNear.hpp"

namespace ff {
namespace {

using test::ExpectNear;

void ExpectColor(Rgba a, Rgba b) {
    EXPECT_NEAR(a.r, b.r, 1e-5f);
    EXPECT_NEAR(a.g, b.g, 1e-5f);
    EXPECT_NEAR(a.b, b.b, 1e-5f);
    EXPECT_NEAR(a.a, b.a, 1e-5f);
}

// With both anchors and the pivot at zero, position is the rect's lower-left corner and size its
// full size, so the expected pixels are these numbers times the canvas scale.
UiRect& AddRect(SceneObject& o, Vec2 position, Vec2 size) {
    auto& rect = o.AddComponent<UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 0.0f};
    rect.position = position;
    rect.size = size;
    return rect;
}

// A small scene on a 540x960 screen: a camera, meshes under a scaled and
// turned parent, a shadow, lines, a trail, a burst, and a canvas at half scale.
class RenderGatherTest : public ::testing::Test {
  protected:
    RenderGatherTest() : world_(Options()) {}

    // Static because the constructor calls it to build world_, before the fixture's other members
    // exist.
    static TestWorld::Options Options() {
        TestWorld::Options options;
        options.screen = {540, 960};
        return options;
    }

    // The tests find UI draws by index, so the order in which Button, Bar, Volume and Faded are
    // created here is part of what they expect.
    void SetUp() override {
        World& w = world_.GetWorld();
        // An untagged camera comes first, so a gather that took the first camera instead of the
        // one tagged MainCamera would report the wrong position.
        SceneObject& other = w.CreateObject("OtherCamera");
        other.AddComponent<Camera>();
        SceneObject& cameraObject = w.CreateObject("Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.GetNode().SetLocalPosition({0, 4, -5});
        cameraObject.GetNode().SetLocalRotation(Quat::Euler({30, 0, 0}));
        camera_ = &cameraObject.AddComponent<Camera>();
        camera_->fieldOfView = 50.0f;

        SceneObject& parent = w.CreateObject("Parent");
        // The quarter turn and the scale of 2 make a parent transform that is left out or applied
        // in the wrong order change the result.
        parent.GetNode().SetLocalPosition({1, 0, 2});
        parent.GetNode().SetLocalRotation(Quat::Euler({0, 90, 0}));
        parent.GetNode().SetLocalScale({2, 2, 2});
        SceneObject& body = w.CreateObject("Body", &parent);
        body.GetNode().SetLocalPosition({0, 0.5f, 0});
        mesh_ = &body.AddComponent<MeshView>();
        mesh_->shape = MeshShape::Capsule;
        mesh_->size = {1, 2, 3};
        mesh_->center = {0, 1, 0};
        auto material = std::make_shared<SurfaceMaterial>();
        material->color = {0.9f, 0.2f, 0.1f, 1.0f};
        material->rim = 0.6f;
        material->emission = 0.25f;
        mesh_->SetMaterial(material);
        // A disabled component on an active object; Hidden below is the reverse. Both must be left
        // out, so just one mesh is expected.
        body.AddComponent<MeshView>().SetEnabled(false);
        SceneObject& hidden = w.CreateObject("Hidden", &parent);
        hidden.AddComponent<MeshView>();
        hidden.SetActive(false);

        SceneObject& shadowed = w.CreateObject("Shadowed");
        shadowed.GetNode().SetLocalPosition({2, 1.5f, 3});
        auto& shadow = shadowed.AddComponent<BlobShadow>();
        shadow.radius = 0.7f;
        shadow.opacity = 0.4f;
        shadow.groundHeight = 0.1f;

        SceneObject& arm = w.CreateObject("Arm");
        auto& line = arm.AddComponent<LineView>();
        line.points = {{0, 1, 0}, {0.5f, 1.2f, 0.5f}, {1, 1, 1}};
        line.width = 0.15f;
        arm.AddComponent<LineView>().points = {{0, 0, 0}};  // one point draws nothing

        SceneObject& fist = w.CreateObject("Fist");
        trail_ = &fist.AddComponent<TrailView>();
        trail_->time = 1.0f;
        trail_->SetEmitting(true);

        // Created inactive by the last argument, so that count is already 5 when SetActive sets
        // off the burst.
        SceneObject& sparks = w.CreateObject("Sparks", nullptr, false);
        sparks.AddComponent<ParticleBurst>().count = 5;  // bursts as it becomes active
        sparks.SetActive(true);

        SceneObject& canvasObject = w.CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>();  // 1080x1920 reference: half scale here
        SceneObject& button = w.CreateObject("Button", &canvasObject);
        AddRect(button, {100, 50}, {200, 100});
        auto& image = button.AddComponent<ImageWidget>();
        image.color = {1.0f, 0.5f, 0.5f, 1.0f};
        image.opacity = 0.5f;
        image.cornerRadius = 20.0f;
        auto& buttonWidget = button.AddComponent<ButtonWidget>();
        buttonWidget.pressedTint = {0.5f, 0.5f, 0.5f, 1.0f};
        SceneObject& bar = w.CreateObject("Bar", &canvasObject);
        AddRect(bar, {0, 1000}, {800, 60});
        auto& slider = bar.AddComponent<SliderWidget>();
        slider.maxValue = 100.0f;
        slider.value = 25.0f;
        slider.cornerRadius = 200.0f;  // more than the bar is high: clamped to a pill
        auto& label = bar.AddComponent<TextLabel>();
        label.text = "Health 25 of 100 points";  // longer than a string's inline buffer
        label.fontSize = 40.0f;
        label.alignment = TextAlign::Right;
        label.bold = true;
        label.color = {1, 1, 0, 0.8f};
        label.opacity = 0.5f;
        SceneObject& volume = w.CreateObject("Volume", &canvasObject);
        AddRect(volume, {0, 800}, {400, 40});
        // The knob colour gives this slider a third draw; Bar leaves it alone and its slider draws
        // only background and fill.
        auto& knobbed = volume.AddComponent<SliderWidget>();
        knobbed.value = 0.5f;
        knobbed.knobColor = Rgba::White();
        SceneObject& faded = w.CreateObject("Faded", &canvasObject);
        AddRect(faded, {0, 0}, {50, 50});
        faded.AddComponent<ImageWidget>().opacity = 0.0f;
    }

    // Moves the fist one unit along z before each of four steps, so the trail takes one point per
    // step, at z 0, 1, 2 and 3.
    void MoveFistThroughFrames() {
        SceneObject* fist = world_->FindObject("Fist");
        for (int i = 0; i < 4; ++i) {
            fist->GetNode().SetLocalPosition({0, 1, static_cast<float>(i)});
            world_.Step();
        }
    }

    TestWorld world_;
    Camera* camera_ = nullptr;
    MeshView* mesh_ = nullptr;
    TrailView* trail_ = nullptr;
    RenderFrame frame_;
};

TEST_F(RenderGatherTest, WorldPiecesComeFromActiveEnabledViews) {
    MoveFistThroughFrames();
    GatherRenderFrame(world_.GetWorld(), frame_);

    EXPECT_EQ(frame_.viewportWidth, 540);
    EXPECT_EQ(frame_.viewportHeight, 960);
    ExpectNear(frame_.camera.position, {0, 4, -5});
    EXPECT_FLOAT_EQ(frame_.camera.fieldOfView, 50.0f);

    ASSERT_EQ(frame_.meshes.size(), 1u);
    const MeshDraw& mesh = frame_.meshes[0];
    EXPECT_EQ(mesh.shape, MeshShape::Capsule);
    ExpectColor(mesh.color, {0.9f, 0.2f, 0.1f, 1.0f});
    EXPECT_FLOAT_EQ(mesh.rim, 0.6f);
    EXPECT_FLOAT_EQ(mesh.emission, 0.25f);
    // A corner of the unit shape lands where the node chain puts center + size * corner.
    const Node& node = mesh_->GetNode();
    for (Vec3 corner : {Vec3{0.5f, 0.5f, 0.5f}, Vec3{-0.5f, 1.0f, 0.0f}}) {
        // For the first corner, size {1, 2, 3} and center {0, 1, 0} give the local point {0.5, 1 +
        // 2 * 0.5, 3 * 0.5} = {0.5, 2, 1.5}, which the node then carries into the world.
        ExpectNear(mesh.model.TransformPoint(corner),
                   node.TransformPoint(mesh_->center + Scale(mesh_->size, corner)));
    }

    ASSERT_EQ(frame_.shadows.size(), 1u);
    // x and z follow the object while y comes from groundHeight: an object at {2, 1.5, 3} has its
    // shadow at {2, 0.1, 3}.
    ExpectNear(frame_.shadows[0].center, {2, 0.1f, 3});
    EXPECT_FLOAT_EQ(frame_.shadows[0].radius, 0.7f);
    EXPECT_FLOAT_EQ(frame_.shadows[0].opacity, 0.4f);

    ASSERT_EQ(frame_.lines.size(), 1u);
    EXPECT_EQ(frame_.lines[0].pointCount, 3u);
    EXPECT_FLOAT_EQ(frame_.lines[0].width, 0.15f);
    ExpectNear(frame_.linePoints[frame_.lines[0].firstPoint + 2], {1, 1, 1});

    ASSERT_EQ(frame_.trails.size(), 1u);
    ASSERT_EQ(frame_.trails[0].pointCount, 4u);
    for (int i = 0; i < 4; ++i) {
        const TrailPoint& p = frame_.trailPoints[frame_.trails[0].firstPoint + static_cast<uint32_t>(i)];
        ExpectNear(p.position, {0, 1, static_cast<float>(i)});  // oldest first
        EXPECT_FLOAT_EQ(p.age, trail_->PointAt(i).age);
    }
    // The loop would also pass if the ages were all equal; this shows that they fall from the
    // oldest point to the newest.
    EXPECT_GT(frame_.trailPoints[0].age, frame_.trailPoints[3].age);

    EXPECT_EQ(frame_.particles.size(), 5u);
}

// A struck fighter's flash and the camera's shake show only in what is drawn.
TEST_F(RenderGatherTest, AFlashLightensAMeshAndAShakeMovesOnlyTheDrawnView) {
    // Half a flash mixes the colour halfway to white: 0.9 becomes 0.95, 0.2 becomes 0.6 and 0.1
    // becomes 0.55. Emission rises from the material's 0.25 to 0.5.
    mesh_->flash = 0.5f;
    mesh_->flashColor = {1.0f, 1.0f, 1.0f, 0.2f};  // its alpha is not the mesh's
    const Vec3 point{0, 1, 3};
    // Projected before the shake is set, as the reference for the last check: screen positions
    // given to game code must not shake.
    const Vec3 onScreen = Camera::MainWorldToScreen(world_.GetWorld(), point);
    camera_->shakeOffset = {0.1f, -0.05f, 0.0f};
    GatherRenderFrame(world_.GetWorld(), frame_);
    ASSERT_EQ(frame_.meshes.size(), 1u);
    ExpectColor(frame_.meshes[0].color, {0.95f, 0.6f, 0.55f, 1.0f});
    EXPECT_FLOAT_EQ(frame_.meshes[0].emission, 0.5f);
    // The offset runs along the camera's own axes, so with a pitch of 30 degrees its y part shifts
    // both world y and world z.
    ExpectNear(frame_.camera.position,
               Vec3{0, 4, -5} + camera_->GetNode().TransformDirection({0.1f, -0.05f, 0.0f}));
    ExpectNear(Camera::MainWorldToScreen(world_.GetWorld(), point), onScreen);
}

TEST_F(RenderGatherTest, UiIsDrawnInLayoutOrderWithTintsFillsAndCanvasScale) {
    world_.Step();
    // The button covers x 50 to 150 and y 25 to 75 on screen, so this is its centre; the next step
    // handles the press.
    world_.PointerDown(100, 50);  // inside the button (screen pixels at half scale)
    world_.Step();
    GatherRenderFrame(world_.GetWorld(), frame_);

    // The button's image, the bar's background and fill, the bar's label, the
    // volume's background, fill and knob; the fully transparent image draws nothing.
    ASSERT_EQ(frame_.ui.size(), 7u);
    ASSERT_EQ(frame_.ui[0].kind, UiDraw::Kind::Rect);
    const UiRectDraw& image = frame_.ui[0].rect;
    EXPECT_FLOAT_EQ(image.x, 50.0f);
    EXPECT_FLOAT_EQ(image.y, 25.0f);
    EXPECT_FLOAT_EQ(image.width, 100.0f);
    EXPECT_FLOAT_EQ(image.height, 50.0f);
    EXPECT_FLOAT_EQ(image.cornerRadius, 10.0f);
    // Image colour times pressedTint gives {0.5, 0.25, 0.25, 1}; the opacity of 0.5 then lowers
    // only the alpha.
    ExpectColor(image.color, {0.5f, 0.25f, 0.25f, 0.5f});  // pressed tint, times opacity

    const UiRectDraw& background = frame_.ui[1].rect;
    const UiRectDraw& fill = frame_.ui[2].rect;
    EXPECT_FLOAT_EQ(background.width, 400.0f);
    // The radius of 200 scales to 100, but the bar is only 60 * 0.5 = 30 pixels high, so it is
    // held to half of that.
    EXPECT_FLOAT_EQ(background.cornerRadius, 15.0f);
    EXPECT_FLOAT_EQ(fill.x, background.x);
    EXPECT_FLOAT_EQ(fill.width, 100.0f);
    ExpectColor(fill.color, SliderWidget{}.fillColor);

    ASSERT_EQ(frame_.ui[3].kind, UiDraw::Kind::Text);
    const UiTextDraw& text = frame_.ui[3].text;
    EXPECT_EQ(text.text, "Health 25 of 100 points");
    EXPECT_FLOAT_EQ(text.size, 20.0f);
    EXPECT_FLOAT_EQ(text.y, 500.0f);
    EXPECT_EQ(text.align, TextAlign::Right);
    EXPECT_TRUE(text.bold);
    ExpectColor(text.color, {1, 1, 0, 0.4f});

    // The knob: a circle 1.4 times the bar's height, centred on the fill's end.
    const UiRectDraw& knob = frame_.ui[6].rect;
    // The bar is 40 * 0.5 = 20 pixels high, so the knob measures 20 * 1.4 = 28 and a radius of 14
    // makes it round.
    EXPECT_FLOAT_EQ(knob.width, 28.0f);
    EXPECT_FLOAT_EQ(knob.height, 28.0f);
    EXPECT_FLOAT_EQ(knob.x + knob.width / 2, frame_.ui[5].rect.x + frame_.ui[5].rect.width);
    EXPECT_FLOAT_EQ(knob.cornerRadius, 14.0f);
    ExpectColor(knob.color, Rgba::White());

    // Released: the normal look again.
    world_.PointerUp(100, 50);
    world_.Step();
    GatherRenderFrame(world_.GetWorld(), frame_);
    ExpectColor(frame_.ui[0].rect.color, {1.0f, 0.5f, 0.5f, 0.5f});
}

TEST_F(RenderGatherTest, HiddenUiLeavesTheListAndASteadyFrameAllocatesNothing) {
    MoveFistThroughFrames();
    GatherRenderFrame(world_.GetWorld(), frame_);
    const size_t before = frame_.ui.size();
    world_->FindObject("Bar")->SetActive(false);
    GatherRenderFrame(world_.GetWorld(), frame_);
    EXPECT_EQ(frame_.ui.size(), before - 3);
    world_->FindObject("Bar")->SetActive(true);

    world_.Step();
    // Hiding Bar had shifted the UI slots, so this gather lets the lists and the label's string
    // take their storage again before the counted one.
    GatherRenderFrame(world_.GetWorld(), frame_);
    world_.Step();
    // Starts counting after the step, so that only the gather's own allocations count.
    test::AllocationCounter counter;
    GatherRenderFrame(world_.GetWorld(), frame_);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(frame_.ui.size(), before);
    EXPECT_EQ(frame_.trails.size(), 1u);

    // A frame never drawn before takes in the meshes, lines, trail, burst and
    // UI without growing a list: its room was taken when it was made. (Only
    // the long label's text takes a block, in the UI slot's own string.)
    RenderFrame fresh;
    // Capacities are compared instead of allocations, since the label's text may take one; a list
    // that had to grow would report more room afterwards.
    auto rooms = [&fresh] {
        return std::vector<size_t>{fresh.meshes.capacity(),    fresh.shadows.capacity(),
                                   fresh.lines.capacity(),     fresh.linePoints.capacity(),
                                   fresh.trails.capacity(),    fresh.trailPoints.capacity(),
                                   fresh.particles.capacity(), fresh.ui.capacity()};
    };
    const std::vector<size_t> room = rooms();
    GatherRenderFrame(world_.GetWorld(), fresh);
    EXPECT_EQ(rooms(), room);
    EXPECT_EQ(fresh.trails.size(), 1u);
    EXPECT_FALSE(fresh.particles.empty());
}

TEST_F(RenderGatherTest, AWideScreenNarrowsTheViewAlikeForDrawingAndWorldToScreen) {
    // At 540x960 a vertical angle of 50 degrees spans about 29 degrees across, well below 60, so
    // the limit changes nothing yet.
    camera_->maxHorizontalFieldOfView = 60.0f;
    GatherRenderFrame(world_.GetWorld(), frame_);
    EXPECT_FLOAT_EQ(frame_.camera.fieldOfView, 50.0f);  // upright: within the limit

    // At 1280x720 the same 50 degrees would span about 79 across; holding that to 60 brings the
    // vertical angle down to about 36.
    world_->SetScreen({1280, 720});
    GatherRenderFrame(world_.GetWorld(), frame_);
    EXPECT_NEAR(frame_.camera.fieldOfView, FitFieldOfView(50.0f, 60.0f, 1280.0f / 720.0f), 1e-4f);
    // Still fails if FitFieldOfView, which supplies the expected value above, returns the angle
    // unchanged.
    EXPECT_LT(frame_.camera.fieldOfView, 40.0f);
    const Vec3 point{1.5f, 0.5f, 3.0f};
    // The gathered camera, the component and the static lookup must agree, or markers placed by
    // game code would miss what is drawn.
    ExpectNear(camera_->WorldToScreen(point), WorldToScreen(frame_.camera, 1280, 720, point));
    ExpectNear(Camera::MainWorldToScreen(world_.GetWorld(), point), camera_->WorldToScreen(point));
}

// Gathers every rendered frame, as the GL renderer does before drawing.
class GatheringRenderer final : public FrameRenderer {
  public:
    // Runs inside the world's step, while this frame's overlay labels are still held; after the
    // step LabelCount is 0 and a gather would miss them.
    void RenderWorld(World& world) override { GatherRenderFrame(world, frame); }
    RenderFrame frame;
};

TEST_F(RenderGatherTest, OverlayLabelsAreDrawnOnTopForTheFrameTheyWereAskedIn) {
    GatheringRenderer renderer;
    world_->SetRenderer(&renderer);
    world_.Step();
    const size_t sceneUi = renderer.frame.ui.size();
    UiOverlay& overlay = world_->GetUi().Overlay();
    overlay.SetContentColor({1, 1, 1, 0.5f});
    OverlayStyle style;
    style.fontSize = 64.0f;
    style.bold = true;
    style.color = {1, 1, 0, 1};
    style.alignment = TextAlign::Right;
    style.background = {0, 0, 0, 0.4f};
    // Has to be called before each step that is to show the labels, since a step uses them up.
    auto ask = [&] {
        overlay.Label(10, 20, 300, 100, "FPS: 60", style);
        overlay.Label(0, 0, 50, 50, "", OverlayStyle{});  // no text, no background: nothing
    };
    ask();
    world_.Step();

    const std::vector<UiDraw>& ui = renderer.frame.ui;
    ASSERT_EQ(ui.size(), sceneUi + 2);
    ASSERT_EQ(ui[sceneUi].kind, UiDraw::Kind::Rect);
    const UiRectDraw& panel = ui[sceneUi].rect;
    EXPECT_FLOAT_EQ(panel.x, 10.0f);
    EXPECT_FLOAT_EQ(panel.y, 960.0f - 20.0f - 100.0f);  // from the top-left to the bottom-left
    EXPECT_FLOAT_EQ(panel.width, 300.0f);
    ExpectColor(panel.color, style.background);  // the content colour tints the text only
    ASSERT_EQ(ui[sceneUi + 1].kind, UiDraw::Kind::Text);
    const UiTextDraw& text = ui[sceneUi + 1].text;
    EXPECT_EQ(text.text, "FPS: 60");
    EXPECT_FLOAT_EQ(text.y, 840.0f);
    EXPECT_FLOAT_EQ(text.height, 100.0f);
    EXPECT_FLOAT_EQ(text.size, 64.0f);  // pixels, whatever the canvas scale
    EXPECT_EQ(text.align, TextAlign::Right);
    EXPECT_TRUE(text.bold);
    ExpectColor(text.color, {1, 1, 0, 0.5f});
    EXPECT_EQ(overlay.LabelCount(), 0u);

    // Not asked again: gone. Asked every frame: drawn without a heap allocation.
    world_.Step();
    EXPECT_EQ(renderer.frame.ui.size(), sceneUi);
    // The first round is not counted and lets the slots settle after the frame without labels. In
    // the second, the counter covers the whole step but not the asking.
    ask();
    world_.Step();
    ask();
    test::AllocationCounter counter;
    world_.Step();
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(renderer.frame.ui.size(), sceneUi + 2);
    // The world holds a bare pointer and outlives this test's locals, so the renderer is taken out
    // before it is destroyed.
    world_->SetRenderer(nullptr);
}

}  // namespace
}  // namespace ff
