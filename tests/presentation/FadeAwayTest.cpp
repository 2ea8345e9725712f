/*
 * Drives a fade on a hint object and reads back the opacity of the widgets on it and on its
 * children. The fixture's tests use a hint loaded from scene text; the last test builds one by
 * hand and interrupts its fade. In each, Begin starts the fade, stepping the world advances it,
 * and its end or an early switch-off puts the opacities back.
 */
#include <gtest/gtest.h>

#include "audio/AllocationCounter.hpp"
#include "platform/sequence/SequenceFramePool.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/ui/Widgets.hpp"
#include "presentation/FadeAway.hpp"
#include "support/SceneText.hpp"

namespace ff {
namespace {

// A hint with its own image and text, a child text at half opacity and a
// switched-off child image (not part of the fade while it is off).
const char* const kHintScene = R"({"objects": [
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Hint", "components": [{"type": "ImageWidget"}, {"type": "TextLabel", "text": "Hold to pull"},
                                    {"type": "FadeAway", "time": 0.5}],
     "children": [
       {"name": "Detail", "components": [{"type": "TextLabel", "text": "let go", "opacity": 0.5}]},
       {"name": "Badge", "active": false, "components": [{"type": "ImageWidget", "opacity": 0.8}]}
     ]}
  ]}
]})";

// SetUp fills hint and fade once the scene has loaded and run one frame, so a test can call Begin
// straight away. Both point at objects living in world.
class FadeAwayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::RegisterSceneText(world, "Hint", kHintScene);
        ASSERT_TRUE(world.LoadScene("Hint")) << test::LastError(world);
        world.Step();
        hint = world->FindObject("Hint");
        ASSERT_TRUE(hint);
        fade = hint->GetComponent<FadeAway>();
    }
    float Label(const char* name) { return world->FindObject(name)->GetComponent<TextLabel>()->opacity; }
    float Image(const char* name) { return world->FindObject(name)->GetComponent<ImageWidget>()->opacity; }

    TestWorld world;
    SceneObject* hint = nullptr;
    FadeAway* fade = nullptr;
};

TEST_F(FadeAwayTest, FadesWhatIsShowingFromItsOwnOpacityThenSwitchesOffWithTheOpacitiesBack) {
    fade->Begin();
    world.RunFor(0.25f);
    EXPECT_TRUE(fade->IsFading());
    // Half of the 0.5 s is over, so each opacity is near half of where it started: 1.0 gives 0.5
    // and Detail's 0.5 gives 0.25. The margins leave room for the frame steps.
    EXPECT_NEAR(Image("Hint"), 0.5f, 0.05f);
    EXPECT_NEAR(Label("Hint"), 0.5f, 0.05f);
    EXPECT_NEAR(Label("Detail"), 0.25f, 0.03f);
    EXPECT_FLOAT_EQ(Image("Badge"), 0.8f) << "switched off when the fade began";

    // 0.25 + 0.3 = 0.55 s, just past the fade's 0.5 s.
    world.RunFor(0.3f);
    EXPECT_FALSE(fade->IsFading());
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_FLOAT_EQ(Image("Hint"), 1.0f);
    EXPECT_FLOAT_EQ(Label("Detail"), 0.5f);
}

// The hint fades at the first punch of a fight, so beginning and fading
// take no heap, even with a child switched on since the scene loaded.
TEST_F(FadeAwayTest, BeginningAndFadingAllocateNothing) {
    if (!SequenceFramePool::kPooled)
        GTEST_SKIP() << "sanitized builds give every routine frame its own block";
    // Badge is showing from here on, so it belongs to this fade. The step comes before the counter
    // exists, which keeps the work of switching it on out of the count.
    world->FindObject("Badge")->SetActive(true);
    world.Step();
    test::AllocationCounter allocations;
    fade->Begin();
    // Longer than the 0.5 s fade, so the final switch-off is counted too.
    world.RunFor(0.6f);
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_EQ(allocations.Count(), 0u);
}

TEST(FadeAway, FadesOutAndSwitchesOffAndCutShortItComesBackWhole) {
    TestWorld world;
    SceneObject& hint = world->CreateObject("Hint");
    auto& image = hint.AddComponent<ImageWidget>();
    image.opacity = 0.8f;
    auto& text = world->CreateObject("Text", &hint).AddComponent<TextLabel>();
    auto& fade = hint.AddComponent<FadeAway>();
    fade.time = 0.4f;
    world.Step(0.05f);

    fade.Begin();
    // 4 x 0.05 = 0.2 s, half of the 0.4 s fade.
    world.Steps(4, 0.05f);
    EXPECT_TRUE(fade.IsFading());
    EXPECT_LT(image.opacity, 0.8f);
    EXPECT_LT(text.opacity, 1.0f);
    hint.SetActive(false);  // switched off mid-fade
    // No step in between: the opacities must be back as soon as SetActive returns.
    EXPECT_FLOAT_EQ(image.opacity, 0.8f);
    EXPECT_FLOAT_EQ(text.opacity, 1.0f);

    hint.SetActive(true);
    // The second fade runs to its end, and must hand back the full opacities rather than dimmed
    // ones left by the fade that was cut short.
    fade.Begin();
    world.RunFor(0.5f);
    EXPECT_FALSE(hint.ActiveSelf());
    EXPECT_FLOAT_EQ(image.opacity, 0.8f);
    EXPECT_FLOAT_EQ(text.opacity, 1.0f);
}

}  // namespace
}  // namespace ff
