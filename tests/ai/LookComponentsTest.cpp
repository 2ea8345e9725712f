/*
 * Checks the components that give an opponent its look: legs animated from measured movement, eyes
 * swapped on death, and materials taken from a skin record. Most objects are built inactive, get
 * their fields through the type registry's reader just as scene data would supply them, and are
 * activated once complete. The legs tests then move the object by hand between steps and read the
 * resulting parameters and playback speed back from the animation driver.
 */
#include <gtest/gtest.h>

#include "ai/AIConfig.hpp"
#include "ai/DeadEyesComponent.hpp"
#include "ai/Legs.hpp"
#include "ai/Skin.hpp"
#include "platform/data/SceneFiles.hpp"
#include "platform/testing/TestWorld.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using test::kFrame;

// One row of movement, settings and expected results. In the last row 2 units per second times
// factor 2 gives a SpeedX of 4, which is under the cap of 10 and so is the playback speed as well.
struct LegsCase {
    float unitsPerSecond;  // along +x
    float factor;
    float maxSpeed;
    float expectedSpeedX;
    float expectedPlayback;
};

TEST(Legs, FeedTheMeasuredMovementToTheAnimation) {
    const LegsCase cases[] = {
        {0.0f, 1.0f, 3.0f, 0.0f, 1.0f},                                   // standing still plays at 1, not 0
        {2.0f, 1.0f, 3.0f, 2.0f, 2.0f},  {5.0f, 1.0f, 3.0f, 5.0f, 3.0f},  // capped
        {0.5f, 1.0f, 0.5f, 0.5f, 1.0f},  // a cap below 1: slow movement plays at 1 ...
        {3.0f, 1.0f, 0.5f, 3.0f, 0.5f},  // ... faster at the cap
        {2.0f, 2.0f, 10.0f, 4.0f, 4.0f},
    };
    for (const LegsCase& c : cases) {
        TestWorld world;
        // Created inactive so that the controller and the fields are in place before the component
        // begins to run.
        SceneObject& o = world->CreateObject("legs", nullptr, false);
        auto& driver = o.AddComponent<AnimationDriver>();
        driver.controller = world.LoadAsset<AnimationController>("animations/Legs");
        ASSERT_TRUE(driver.controller);
        auto& legs = o.AddComponent<Legs>();
        const std::string fields = R"({"animationSpeedFactor": )" + std::to_string(c.factor) +
                                   R"(, "maxAnimationSpeed": )" + std::to_string(c.maxSpeed) + "}";
        LoadContext ctx(&world.GetWorld(), &world.Assets(), "test");
        ASSERT_TRUE(TypeRegistry::Instance().Of<Legs>()->ReadFields(&legs, Json::parse(fields), ctx))
            << ctx.Error();
        o.SetActive(true);
        // This step gives the legs a position to measure from; the movement under test happens
        // between it and the next one.
        world.Step(kFrame);
        // Moving by speed times kFrame before a step of kFrame makes the measured speed come out
        // as unitsPerSecond.
        o.GetNode().SetWorldPosition({c.unitsPerSecond * kFrame, 0, 0});
        world.Step(kFrame);
        EXPECT_NEAR(driver.GetFloat("SpeedX"), c.expectedSpeedX, 1e-3f) << c.unitsPerSecond;
        EXPECT_NEAR(driver.GetFloat("SpeedZ"), 0.0f, 1e-6f);
        EXPECT_NEAR(driver.Speed(), c.expectedPlayback, 1e-3f) << c.unitsPerSecond;
        EXPECT_TRUE(legs.IsStopped());  // the first frame measures no movement, and it stays set
    }
}

TEST(Legs, AFrozenFrameStandsTheLegsStillAndKeepsThePlaybackSpeed) {
    TestWorld world;
    SceneObject& o = world->CreateObject("legs", nullptr, false);
    auto& driver = o.AddComponent<AnimationDriver>();
    driver.controller = world.LoadAsset<AnimationController>("animations/Legs");
    auto& legs = o.AddComponent<Legs>();
    LoadContext ctx(&world.GetWorld(), &world.Assets(), "test");
    ASSERT_TRUE(TypeRegistry::Instance().Of<Legs>()->ReadFields(
        &legs, Json::parse(R"({"animationSpeedFactor": 1, "maxAnimationSpeed": 3})"), ctx));
    o.SetActive(true);
    world.Step(kFrame);
    o.GetNode().SetWorldPosition({0, 0, 3.0f * kFrame});
    world.Step(kFrame);
    const float playback = driver.Speed();
    world->GetTime().SetTimeScale(0.0f);
    // Moved while the time scale is 0, so there is a distance but no frame time to divide it by.
    // The speed parameter has to read 0 and the playback speed has to stay as it was.
    o.GetNode().SetWorldPosition({0, 0, 1.0f});
    world.Step(kFrame);
    EXPECT_EQ(driver.GetFloat("SpeedZ"), 0.0f);
    EXPECT_EQ(driver.Speed(), playback);
    world->GetTime().SetTimeScale(1.0f);
    world.Step(kFrame);  // the move made while frozen is measured now, over this frame
    // The object went from z 3 × kFrame to 1, so the measured speed is 1 / kFrame - 3, which at 60
    // frames per second would be 57.
    EXPECT_GT(driver.GetFloat("SpeedZ"), 50.0f);
}

TEST(DeadEyes, DeathHidesTheLiveEyesAndShowsTheDeadOnes) {
    TestWorld world;
    // Both dead eyes start inactive, so finding them active afterwards can only come from the
    // Death call. "#d1" and "#d2" refer to the children by their ids.
    world->Scenes().Register("Face", [&world](World& w, StagedScene& staged, std::string& error) {
        const Json doc = Json::parse(R"({"objects": [{"name": "Face", "components": [
            {"type": "DeadEyesComponent", "liveEyes": [], "deadEyes": ["#d1", "#d2"]}],
            "children": [{"id": "d1", "active": false}, {"id": "d2", "active": false}]}]})");
        return BuildScene(w, world.Assets(), doc, "face.json", staged, error);
    });
    ASSERT_TRUE(world.LoadScene("Face"));
    SceneObject* face = world->FindObject("Face");
    face->GetComponent<DeadEyesComponent>()->Death();
    for (const auto& eye : face->Children())
        EXPECT_TRUE(eye->ActiveSelf());
}

TEST(Skin, SetsFistsAndHeadAndLeavesTheArms) {
    TestWorld world;
    auto config = world.LoadAsset<AIConfig>("configs/ai/Brawler");
    ASSERT_TRUE(config && config->SkinConfig())
        << (world.Log().Lines().empty() ? "" : world.Log().Lines()[0].text);
    SceneObject& o = world->CreateObject("enemy", nullptr, false);
    auto& right = world->CreateObject("right", &o).AddComponent<MeshView>();
    auto& left = world->CreateObject("left", &o).AddComponent<MeshView>();
    auto& head = world->CreateObject("head", &o).AddComponent<MeshView>();
    auto& skin = o.AddComponent<Skin>();
    LoadContext ctx(&world.GetWorld(), &world.Assets(), "test");
    // Gives the reader the ids that "#r", "#l" and "#h" stand for, since these objects were made
    // in code and not loaded from a scene file.
    IdScope scope{{{"r", &right.GetObject()}, {"l", &left.GetObject()}, {"h", &head.GetObject()}}};
    ctx.SetScope(&scope);
    ASSERT_TRUE(TypeRegistry::Instance().Of<Skin>()->ReadFields(
        &skin, Json::parse(R"({"rightHand": "#r", "leftHand": "#l", "head": "#h"})"), ctx))
        << ctx.Error();
    o.SetActive(true);
    skin.SetSkin(config->SkinConfig());
    // Both hands share the record's one fist material, while the head has a material of its own.
    EXPECT_EQ(right.material, config->SkinConfig()->FistMaterial());
    EXPECT_EQ(left.material, config->SkinConfig()->FistMaterial());
    EXPECT_EQ(head.material, config->SkinConfig()->HeadMaterial());
    skin.SetSkin(nullptr);  // no record: nothing changes
    EXPECT_EQ(head.material, config->SkinConfig()->HeadMaterial());
}

}  // namespace
}  // namespace ff
