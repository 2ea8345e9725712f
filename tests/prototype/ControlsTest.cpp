/*
 * Checks three small scene controls by exact positions and angles after a few fixed frames. Each
 * test places plain objects in a world of its own, wires the component's fields, steps and reads
 * the result back. The slider and the platform are assembled on an inactive object, since they
 * take their settings and starting point before the first frame. Frame times are binary fractions
 * such as 0.0625 and 0.125, so the sums carry no rounding worth speaking of.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/TestWorld.hpp"
#include "platform/ui/Widgets.hpp"
#include "prototype/Compas.hpp"
#include "prototype/Fighter.hpp"
#include "prototype/Platform.hpp"
#include "prototype/SliderControll.hpp"

namespace ff {
namespace {

TEST(SliderControll, WalksTheFighterToHalfAUnitEitherSideOfItsStartAtThreeUnitsPerSecond) {
    TestWorld world;
    SceneObject& fighterObject = world->CreateObject("Fighter");
    fighterObject.GetNode().SetWorldPosition({2, 0, 1});
    auto& fighter = fighterObject.AddComponent<Fighter>();
    SceneObject& ui = world->CreateObject("Slider", nullptr, false);
    auto& slider = ui.AddComponent<SliderWidget>();
    // Full right asks for half a unit above the start, x = 2.5; the middle value 0.5 used later
    // asks for the start itself, x = 2.
    slider.value = 1.0f;
    ui.AddComponent<SliderControll>().fighter = &fighter;
    ui.SetActive(true);

    world.Step(0.0625f);  // 3 × 0.0625 = 0.1875 per frame
    EXPECT_NEAR(fighterObject.GetNode().WorldPosition().x, 2.1875f, 1e-5f);
    // The steps go 2.1875, 2.375, then 2.5 where a full step would give 2.5625, and the last one
    // stays there.
    world.Steps(3, 0.0625f);  // lands on the target instead of passing it
    EXPECT_NEAR(fighterObject.GetNode().WorldPosition().x, 2.5f, 1e-5f);

    fighterObject.GetNode().SetWorldPosition({1, 0, 1});  // pushed away: the start is kept
    slider.value = 0.5f;
    // From x = 1, five steps of 0.1875 add 0.9375; the sixth would reach 2.125 and is cut to 2.
    world.Steps(5, 0.0625f);
    EXPECT_NEAR(fighterObject.GetNode().WorldPosition().x, 1.9375f, 1e-5f);
    world.Step(0.0625f);
    EXPECT_NEAR(fighterObject.GetNode().WorldPosition().x, 2.0f, 1e-5f);
    EXPECT_NEAR(fighterObject.GetNode().WorldPosition().z, 1.0f, 1e-5f);
}

TEST(Compas, SignedAngleAboutWorldZ) {
    struct Case {
        Vec3 enemy;
        Vec3 forward;
        float angle;
    };
    // The sign follows the z of enemy × forward: (1, 1, 0) × (0, 1, 0) has z = 1, hence +45.
    // Positions are offsets from the root.
    const Case cases[] = {
        {{1, 1, 0}, {0, 1, 0}, 45.0f},    // cross z > 0
        {{-1, 1, 0}, {0, 1, 0}, -45.0f},  // cross z < 0
        {{1, 0, 1}, {0, 0, 1}, 45.0f},    // on the ground plane the cross has no z: positive
        {{-1, 0, 1}, {0, 0, 1}, 45.0f},
        {{0, 0, 0}, {0, 0, 1}, 0.0f},  // the opponent on the root: no direction
    };
    for (const Case& c : cases) {
        TestWorld world;
        SceneObject& root = world->CreateObject("Root");
        // Away from the origin, so the angle comes out right only if both directions are taken
        // relative to the root.
        root.GetNode().SetWorldPosition({3, 0, 3});
        SceneObject& enemy = world->CreateObject("Enemy");
        enemy.GetNode().SetWorldPosition(Vec3{3, 0, 3} + c.enemy);
        SceneObject& forward = world->CreateObject("Forward");
        forward.GetNode().SetWorldPosition(Vec3{3, 0, 3} + c.forward);
        auto& compas = root.AddComponent<Compas>();
        compas.rootTransform = &root.GetNode();
        compas.enemyRootTransform = &enemy.GetNode();
        compas.forwardTransform = &forward.GetNode();
        world.Step();
        EXPECT_NEAR(compas.Angle(), c.angle, 1e-3f) << c.enemy.x << " " << c.enemy.y << " " << c.enemy.z;
    }
}

TEST(Platform, BobsPastEachTurningPointByOneStepAndIsHeldWithinOneSideways) {
    TestWorld world;
    SceneObject& o = world->CreateObject("Platform", nullptr, false);
    auto& platform = o.AddComponent<Platform>();
    platform.oscillationSpeed = 1.0f;
    platform.amplitude = 0.25f;
    platform.sideSpeed = 20.0f;
    auto& joystick = world->CreateObject("Stick").AddComponent<Joystick>();
    platform.joystick = &joystick;
    o.SetActive(true);
    // Read before any step: the turning points are already set around the starting height 0, and
    // the first way is down.
    EXPECT_FLOAT_EQ(platform.Top().y, 0.25f);
    EXPECT_FLOAT_EQ(platform.Down().y, -0.25f);
    EXPECT_FLOAT_EQ(platform.Direction(), -1.0f);

    // Full stick moves 20 × 0.125 = 2.5 in a frame, more than the limit, so x is 1 from the first
    // step on.
    world.SetJoystick(joystick, 1.0f, 0.0f);
    // Turns only once past a point (strictly beyond it), so each turn overshoots by a step.
    const std::vector<float> heights = {-0.125f, -0.25f, -0.375f, -0.25f, -0.125f, 0.0f,
                                        0.125f,  0.25f,  0.375f,  0.25f,  0.125f};
    for (size_t i = 0; i < heights.size(); ++i) {
        world.Step(0.125f);
        EXPECT_FLOAT_EQ(o.GetNode().WorldPosition().y, heights[i]) << i;
        EXPECT_FLOAT_EQ(o.GetNode().WorldPosition().x, 1.0f) << i;
    }
    // A quarter stick to the left moves 0.25 × 20 × 0.125 = 0.625 per frame: 1, 0.375, -0.25.
    world.SetJoystick(joystick, -0.25f, 0.0f);
    world.Step(0.125f);
    EXPECT_FLOAT_EQ(o.GetNode().WorldPosition().x, 0.375f);
    world.Step(0.125f);
    EXPECT_FLOAT_EQ(o.GetNode().WorldPosition().x, -0.25f);
    // Called directly, without a step, and held at the left limit in the same way.
    platform.Move(-3.0f);
    EXPECT_FLOAT_EQ(o.GetNode().WorldPosition().x, -1.0f);
}

}  // namespace
}  // namespace ff
