#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/TestWorld.hpp"
#include "platform/ui/UiOverlay.hpp"
#include "platform/ui/UiSystem.hpp"
#include "presentation/FPSCounter.hpp"

namespace ff {
namespace {

// Reads the overlay where a renderer would: during the frame's render.
class RecordingOverlay : public FrameRenderer {
  public:
    void RenderWorld(World& world) override {
        const UiOverlay& overlay = world.GetUi().Overlay();
        color = overlay.ContentColor();
        for (size_t i = 0; i < overlay.LabelCount(); ++i) {
            labels.push_back(overlay.LabelAt(i).text);
            rect = overlay.LabelAt(i);
        }
    }
    Rgba color;
    std::vector<std::string> labels;
    OverlayLabel rect;
};

class FPSCounterTest : public ::testing::Test {
  protected:
    FPSCounterTest() { world->SetRenderer(&overlay); }
    ~FPSCounterTest() override { world->SetRenderer(nullptr); }
    RecordingOverlay overlay;
    TestWorld world;
};

TEST_F(FPSCounterTest, ShowsNothingUntilTheFirstMeasurementThenTheRoundedRate) {
    auto& counter = world->CreateObject("Fps").AddComponent<FPSCounter>();
    world.Steps(59);
    EXPECT_EQ(counter.fps, "");
    ASSERT_FALSE(overlay.labels.empty());
    EXPECT_EQ(overlay.labels.back(), "");  // the label is drawn, empty
    world.Steps(2);
    EXPECT_EQ(counter.fps, "FPS: 60");
    EXPECT_EQ(overlay.labels.back(), "FPS: 60");
    EXPECT_EQ(overlay.color, Rgba::White());
    // The test world's screen is the HUD's own 1080 x 1920: sizes as made.
    EXPECT_FLOAT_EQ(counter.style.fontSize, 64.0f);
    EXPECT_FLOAT_EQ(overlay.rect.style.fontSize, 64.0f);
    EXPECT_TRUE(overlay.rect.style.bold);
    EXPECT_FLOAT_EQ(overlay.rect.x, 20.0f);
    EXPECT_FLOAT_EQ(overlay.rect.y, 20.0f);
    EXPECT_FLOAT_EQ(overlay.rect.width, 300.0f);
    EXPECT_FLOAT_EQ(overlay.rect.height, 100.0f);

    // Frozen: the scaled wait never runs out and the value stays.
    world->GetTime().SetTimeScale(0.0f);
    world.RunFor(3.0f, 20.0f);
    EXPECT_EQ(counter.fps, "FPS: 60");
}

TEST_F(FPSCounterTest, CountsFramesOverRealSecondsAndRoundsHalvesToEven) {
    auto& counter = world->CreateObject("Fps").AddComponent<FPSCounter>();
    counter.frequency = 0.75f;
    world.Step(0.25f);  // starts measuring
    // Scaled time is capped per frame, real time is not: 3 frames in 2 real seconds.
    for (float t : {0.25f, 0.25f, 1.5f})
        world.Step(t);
    EXPECT_EQ(counter.fps, "FPS: 2");  // 1.5
    for (float t : {0.125f, 0.125f, 0.125f, 0.125f, 1.5f})
        world.Step(t);
    EXPECT_EQ(counter.fps, "FPS: 2");  // 2.5
    for (float t : {0.25f, 0.25f, 0.25f})
        world.Step(t);
    EXPECT_EQ(counter.fps, "FPS: 4");
}

// The desktop window is half the phone screen: the label is half as big and
// keeps its margin from the left edge.
TEST_F(FPSCounterTest, TheLabelIsSizedForTheScreen) {
    world->SetScreen({540, 960});
    world->CreateObject("Fps").AddComponent<FPSCounter>();
    world.Steps(2);
    EXPECT_FLOAT_EQ(overlay.rect.style.fontSize, 32.0f);
    EXPECT_FLOAT_EQ(overlay.rect.x, 10.0f);
    EXPECT_FLOAT_EQ(overlay.rect.y, 10.0f);
    EXPECT_FLOAT_EQ(overlay.rect.width, 150.0f);
    EXPECT_FLOAT_EQ(overlay.rect.height, 50.0f);
}

TEST_F(FPSCounterTest, AsksForItsLabelOncePerFrame) {
    world->CreateObject("Fps").AddComponent<FPSCounter>();
    world.Steps(70);
    // Immediate mode: every frame's render sees the one label of that frame.
    EXPECT_EQ(overlay.labels.size(), 70u);  // its first frame included
}

}  // namespace
}  // namespace ff
