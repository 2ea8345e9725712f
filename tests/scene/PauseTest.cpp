// The world's pause: one entry point for every caller, no game code and no
// clock running while paused, pointer events only for a pause screen.

#include <gtest/gtest.h>

#include "platform/physics/Colliders.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/Frame.hpp"
#include "support/SceneText.hpp"

namespace ff {
namespace {

using test::kFrame;

class Busy : public Component {
  public:
    int frames = 0;
    int routineSteps = 0;
    bool waited = false;
    int presses = 0;
    int releases = 0;

  protected:
    void BeforeFirstFrame() override {
        StartSequence(Count());
        StartSequence(Wait());
    }
    void EveryFrame() override { ++frames; }

  private:
    Sequence Count() {
        while (true) {
            ++routineSteps;
            co_await NextFrame();
        }
    }
    Sequence Wait() {
        co_await WaitRealSeconds(0.5f);
        waited = true;
    }
};

// Stands for a scene's pause screen: it listens to the world's pause.
class Screen : public Component {
  public:
    std::vector<bool> heard;
    void Listen() { connection = GetWorld().PauseChanged.Subscribe(this, &Screen::Heard); }

  private:
    void Heard(bool paused) { heard.push_back(paused); }
    Connection connection;
};

class Clicks : public Component {
  public:
    int clicks = 0;
    void Listen(BoundEvent& event) { connection = event.AddListener(this, &Clicks::Click); }

  private:
    void Click() { ++clicks; }
    Connection connection;
};

// Two buttons, the left and the right half of the screen, for pointers
// during a pause.
const char* const kButtonScene = R"({"objects": [
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Button", "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "size": [0, 0]},
      {"type": "ButtonWidget"}]},
    {"name": "ScreenButton", "components": [
      {"type": "UiRect", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "size": [0, 0]},
      {"type": "ButtonWidget"}]}]}
]})";

TEST(Pause, APausedWorldRunsNoGameCodeAndMovesNoClockUntilItResumes) {
    TestWorld world;
    auto& busy = world->CreateObject("Busy").AddComponent<Busy>();
    SceneObject& ball = world->CreateObject("Ball");
    ball.GetNode().SetWorldPosition({0, 10, 0});
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<PhysicsBody>().useGravity = true;
    world.Steps(3, kFrame);

    world->Pause();
    EXPECT_TRUE(world->IsPaused());
    const int frames = busy.frames, steps = busy.routineSteps;
    const double now = world->GetTime().Now(), realNow = world->GetTime().RealNow();
    const int64_t frameCount = world->GetTime().FrameCount();
    const Vec3 position = ball.GetNode().WorldPosition();
    world.RunFor(2.0f);
    EXPECT_EQ(busy.frames, frames);
    EXPECT_EQ(busy.routineSteps, steps);
    EXPECT_FALSE(busy.waited) << "no real-time wait runs out";
    EXPECT_EQ(world->GetTime().Now(), now);
    EXPECT_EQ(world->GetTime().RealNow(), realNow);
    EXPECT_EQ(world->GetTime().FrameCount(), frameCount);
    EXPECT_EQ(world->GetTime().FrameTime(), 0.0f);
    EXPECT_EQ(ball.GetNode().WorldPosition(), position);

    world->Resume();
    world.RunFor(0.6f);
    EXPECT_GT(busy.frames, frames);
    EXPECT_GT(busy.routineSteps, steps);
    EXPECT_TRUE(busy.waited);
    EXPECT_LT(ball.GetNode().WorldPosition().y, position.y);
}

TEST(Pause, TheBackKeyPausesThenQuitsAndTheForegroundEndsOnlyAPauseNobodySees) {
    TestWorld world;
    auto& screen = world->CreateObject("Screen").AddComponent<Screen>();
    world->ReturnToForeground();
    EXPECT_FALSE(world->IsPaused());

    world->Pause();  // the window went to the background, no pause screen in the scene
    world->ReturnToForeground();
    EXPECT_FALSE(world->IsPaused()) << "nothing to resume it by: it resumes by itself";

    screen.Listen();
    world->Back();
    EXPECT_TRUE(world->IsPaused());
    EXPECT_FALSE(world->QuitRequested());
    world->ReturnToForeground();
    EXPECT_TRUE(world->IsPaused()) << "the pause screen waits for the player";
    world->Pause();  // again: nothing new
    world->Back();
    EXPECT_TRUE(world->QuitRequested());
    world->Resume();
    EXPECT_EQ(screen.heard, (std::vector<bool>{true, false}));
}

// Escape is the back key: the frame that takes it is already paused, and
// on the pause it quits.
TEST(Pause, AQueuedEscapePausesTheFrameThatTakesItAndQuitsAPausedWorld) {
    TestWorld world;
    auto& busy = world->CreateObject("Busy").AddComponent<Busy>();
    world.Steps(2, kFrame);
    const int frames = busy.frames;
    world.KeyDown(Key::Escape);
    world.Step(kFrame);
    EXPECT_TRUE(world->IsPaused());
    EXPECT_EQ(busy.frames, frames);
    world.KeyUp(Key::Escape);
    world.Step(kFrame);
    EXPECT_FALSE(world->QuitRequested());
    world.KeyDown(Key::Escape);
    world.Step(kFrame);
    EXPECT_TRUE(world->QuitRequested());
}

// A press and a release on a button while paused: a click only for the pause
// screen's own controls; without one nothing new starts. A press begun
// before the pause is the game's: its release waits for the game to run.
TEST(Pause, PointersReachControlsWhilePausedOnlyWhenAPauseScreenListens) {
    TestWorld world;
    test::RegisterSceneText(world, "Button", kButtonScene);
    ASSERT_TRUE(world.LoadScene("Button")) << test::LastError(world);
    auto& clicks = world->CreateObject("Clicks").AddComponent<Clicks>();
    auto* button = world->FindObject("Button")->GetComponent<ButtonWidget>();
    clicks.Listen(button->onClick);
    auto click = [&] {
        world.PointerDown(500, 500);
        world.Step(kFrame);
        world.PointerUp(500, 500);
        world.Step(kFrame);
    };
    world.Step(kFrame);

    world->Pause();
    click();
    EXPECT_EQ(clicks.clicks, 0);
    world->Resume();
    world.Step(kFrame);
    EXPECT_EQ(clicks.clicks, 0) << "forgotten, not kept for later";
    world.PointerDown(500, 500);
    world.Step(kFrame);
    EXPECT_TRUE(button->IsPressed());
    world->Pause();
    world.PointerMove(520, 500);
    world.PointerUp(500, 500);
    world.Steps(3, kFrame);
    EXPECT_TRUE(button->IsPressed()) << "no game code runs while paused";
    EXPECT_EQ(clicks.clicks, 0);
    world->Resume();
    world.Step(kFrame);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(clicks.clicks, 1) << "the release arrived once the game ran again";

    // With a pause screen: a press held from before still waits, and the
    // same pointer (the mouse) works the screen's control meanwhile.
    auto& screen = world->CreateObject("Screen").AddComponent<Screen>();
    screen.Listen();
    auto& screenClicks = world->CreateObject("ScreenClicks").AddComponent<Clicks>();
    screenClicks.Listen(world->FindObject("ScreenButton")->GetComponent<ButtonWidget>()->onClick);
    world->Resume();
    world.PointerDown(500, 500);
    world.Step(kFrame);
    world->Pause();
    world.PointerUp(500, 500);
    world.Step(kFrame);
    world.PointerDown(800, 500);
    world.Step(kFrame);
    world.PointerUp(800, 500);
    world.Step(kFrame);
    EXPECT_EQ(screenClicks.clicks, 1) << "the pause screen's own control";
    EXPECT_EQ(clicks.clicks, 1);
    world->Resume();
    world.Step(kFrame);
    EXPECT_EQ(clicks.clicks, 2);
}

TEST(Pause, AHoldStopsGameTimeForItsRealSecondsWhileRealTimeRuns) {
    Time time;
    time.BeginFrame(kFrame);
    time.Hold(0.05f);
    time.Hold(0.02f);  // a shorter one changes nothing
    const double now = time.Now();
    for (int i = 0; i < 3; ++i) {
        time.BeginFrame(kFrame);
        EXPECT_EQ(time.FrameTime(), 0.0f);
        EXPECT_TRUE(i == 2 || time.IsHolding());
    }
    EXPECT_EQ(time.Now(), now);
    EXPECT_FALSE(time.IsHolding());
    time.BeginFrame(kFrame);
    EXPECT_FLOAT_EQ(time.FrameTime(), kFrame);
    EXPECT_NEAR(time.RealNow(), 5 * kFrame, 1e-6);
}

TEST(SliderWidget, ADragThatMovesTheValueRaisesItsChangeEvent) {
    TestWorld world;
    test::RegisterSceneText(world, "Slider", R"({"objects": [
      {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "Slider", "components": [{"type": "UiRect", "size": [1000, 100]},
          {"type": "SliderWidget", "interactive": true, "value": 0.5}]}]}]})");
    ASSERT_TRUE(world.LoadScene("Slider")) << test::LastError(world);
    auto& clicks = world->CreateObject("Clicks").AddComponent<Clicks>();
    auto* slider = world->FindObject("Slider")->GetComponent<SliderWidget>();
    clicks.Listen(slider->onValueChanged);
    world.Step(kFrame);
    world.PointerDown(540, 960);  // the middle: the value it has
    world.Step(kFrame);
    EXPECT_EQ(clicks.clicks, 0);
    world.PointerMove(840, 960);
    world.Step(kFrame);
    EXPECT_NEAR(slider->value, 0.8f, 1e-4f);
    EXPECT_EQ(clicks.clicks, 1);
    world.PointerUp(840, 960);
    world.Step(kFrame);
}

}  // namespace
}  // namespace ff
