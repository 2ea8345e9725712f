/*
 * Plays controller assets through an AnimationDriver on real scene objects. One test checks that
 * animated movement is added to the object's own position, the other which clock the driver
 * follows. Both create the object inactive, assign the controller, activate it and only then call
 * Play.
 */
#include <gtest/gtest.h>

#include "platform/animation/AnimationDriver.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {
namespace {

TEST(AnimationDriver, MovesItsTargetOnTopOfWhereverItIsPlaced) {
    TestWorld world;
    SceneObject& text = world->CreateObject("text", nullptr, false);
    text.GetNode().SetLocalPosition({100, 200, 0});
    auto& label = text.AddComponent<TextLabel>();
    auto& driver = text.AddComponent<AnimationDriver>();
    driver.controller = world.LoadAsset<AnimationController>("animations/FlyingText");
    ASSERT_TRUE(driver.controller);
    text.SetActive(true);
    driver.Play("FlyingText");
    world.RunFor(0.4f);
    const float rise = text.GetNode().LocalPosition().y - 200.0f;
    EXPECT_NEAR(rise, 60.0f, 3.0f);  // halfway through a 120 px rise
    // Someone else moves it meanwhile: the animation keeps going from there.
    text.GetNode().SetLocalPosition(text.GetNode().LocalPosition() + Vec3{0, 1000, 0});
    world.RunFor(0.4f);
    // The end is 200 + 1000 from placement plus the full rise of 120, so the shift survived.
    EXPECT_NEAR(text.GetNode().LocalPosition().y, 1200.0f + 120.0f, 1.0f);
    EXPECT_NEAR(label.opacity, 0.0f, 0.05f);
    EXPECT_TRUE(driver.CurrentState().IsName("FlyingText"));
    EXPECT_GE(driver.CurrentState().normalizedTime, 1.0f);
}

TEST(AnimationDriver, UnscaledDriversPlayWhileTheGameIsFrozen) {
    TestWorld world;
    SceneObject& o = world->CreateObject("label", nullptr, false);
    auto& driver = o.AddComponent<AnimationDriver>();
    driver.controller = world.LoadAsset<AnimationController>("animations/TextLabel");
    o.SetActive(true);
    world->GetTime().SetTimeScale(0.0f);
    driver.Play("ShowText");
    world.RunFor(0.1f);
    EXPECT_EQ(driver.CurrentState().normalizedTime, 0.0f);  // frozen with the game
    // The switch works on a state already playing, with the time scale still 0.
    driver.unscaledTime = true;
    world.RunFor(0.1f);
    EXPECT_GT(driver.CurrentState().normalizedTime, 0.2f);
}

}  // namespace
}  // namespace ff
