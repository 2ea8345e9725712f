#include <gtest/gtest.h>

#include "platform/testing/TestWorld.hpp"
#include "platform/ui/Widgets.hpp"
#include "presentation/FadeAway.hpp"

namespace ff {
namespace {

constexpr float kFrame = 0.05f;

TEST(FadeAway, FadesOutAndSwitchesOffAndCutShortItComesBackWhole) {
    TestWorld world;
    SceneObject& hint = world->CreateObject("Hint");
    auto& image = hint.AddComponent<ImageWidget>();
    image.opacity = 0.8f;
    auto& text = world->CreateObject("Text", &hint).AddComponent<TextLabel>();
    auto& fade = hint.AddComponent<FadeAway>();
    fade.time = 0.4f;
    world.Step(kFrame);

    fade.Begin();
    world.Steps(4, kFrame);
    EXPECT_TRUE(fade.IsFading());
    EXPECT_LT(image.opacity, 0.8f);
    EXPECT_LT(text.opacity, 1.0f);
    hint.SetActive(false);  // switched off mid-fade
    EXPECT_FLOAT_EQ(image.opacity, 0.8f);
    EXPECT_FLOAT_EQ(text.opacity, 1.0f);

    hint.SetActive(true);
    fade.Begin();
    world.RunFor(0.5f);
    EXPECT_FALSE(hint.ActiveSelf());
    EXPECT_FLOAT_EQ(image.opacity, 0.8f);
    EXPECT_FLOAT_EQ(text.opacity, 1.0f);
}

}  // namespace
}  // namespace ff
