#include <gtest/gtest.h>

#include <string>

#include "combat/HealthComponent.hpp"
#include "common/ProgressKeys.hpp"
#include "flow/RoundManager.hpp"
#include "flow/WinWindow.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(RoundScenes, EveryLevelSceneOfTheRoadAndTheLoaderLoadCleanly) {
    for (const char* scene :
         {"SimpleScene", "Level2", "Level3", "Level4", "Walk1", "Walk2", "SceneManager"}) {
        SCOPED_TRACE(scene);
        TestWorld world;
        world.Store().SetInt(ProgressKeys::Tutorial, 1);
        EXPECT_TRUE(world.LoadScene(scene));
        EXPECT_TRUE(world.Log().Lines().empty()) << world.Log().Lines()[0].text;
    }
}

// The whole road of a round on the game's own scenes: FIGHT!, the player
// punching through the touch area until the opponent drops, the result, the
// collect, and the loader scene taking the game on to the next level.
TEST(RoundFlow, ARoundWonByTouchPaysOutAndTheLoaderOpensTheNextLevel) {
    TestWorld world;
    world.Store().SetInt(ProgressKeys::Tutorial, 1);
    world.Store().SetInt(ProgressKeys::ForceLevel, 5);
    world.Store().SetInt(ProgressKeys::HealthLevel, 5);
    world.Store().SetInt(ProgressKeys::Money, 300);
    ASSERT_TRUE(world.LoadScene("SimpleScene"));
    world.Steps(3, kFrame);
    RoundManager* round = world->FindFirst<RoundManager>();
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(world->GetTime().TimeScale(), 0.0f);
    EXPECT_FALSE(world->FindObject("Tutorial")->ActiveSelf());
    ASSERT_TRUE(world->FindObject("StartPanel")->ActiveSelf());

    // FIGHT! sits below the screen centre.
    world.PointerDown(540, 540);
    world.Step(kFrame);
    world.PointerUp(540, 540);
    world.Step(kFrame);
    EXPECT_TRUE(round->IsRound());
    EXPECT_EQ(world->GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(world->FindObject("StartPanel")->ActiveSelf());
    world.RunFor(1.5f);  // walked into the opponent's trigger volume

    HealthComponent* enemyHealth = world->FindObject("Enemy")->GetComponent<HealthComponent>();
    HealthComponent* playerHealth = world->FindObject("Player")->GetComponent<HealthComponent>();
    for (int punch = 0; punch < 30 && enemyHealth->Health() > 0; ++punch) {
        world.PointerDown(540, 600);
        world.RunFor(0.9f);
        world.PointerUp(540, 600);
        world.RunFor(0.6f);
    }
    ASSERT_EQ(enemyHealth->Health(), 0);
    EXPECT_GT(playerHealth->Health(), 0);
    EXPECT_GT(round->Score(), 0);

    WinWindow* window = world->FindFirst<WinWindow>(true);
    SceneObject* collect = world->FindObject("Collect");
    ASSERT_TRUE(world.RunUntil([&] { return collect->ActiveInHierarchy(); }, 5.0f));
    EXPECT_EQ(world->GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE(world->FindObject("WinTitle")->ActiveSelf());
    EXPECT_EQ(world.Store().GetInt(ProgressKeys::LevelsComplete), 1);
    const int32_t total = window->TotalScore();
    EXPECT_GE(total, 100 + round->Score());  // the reward of the first level, the damage, the time left
    EXPECT_EQ(world->FindObject("TotalValue")->GetComponent<TextLabel>()->text, std::to_string(total));

    world.PointerDown(540, 640);
    world.Step(kFrame);
    world.PointerUp(540, 640);
    world.Step(kFrame);
    EXPECT_EQ(world.Store().GetInt(ProgressKeys::Money), 300 + total);
    ASSERT_TRUE(world.RunUntil([&] { return world->ActiveSceneName() == "SceneManager"; }, 2.0f));
    ASSERT_TRUE(world.RunUntil([&] { return world->ActiveSceneName() == "Level2"; }, 1.0f));
    world.Steps(3, kFrame);
    EXPECT_EQ(world->FindObject("EnemyName")->GetComponent<TextLabel>()->text, "Scrapper");
    EXPECT_EQ(world->GetTime().TimeScale(), 0.0f);  // waiting for FIGHT! again
}

// The first run on the same scene: the lessons follow the player's touches
// to the fifth hit, and the won tutorial opens the round scene again.
TEST(RoundFlow, TheFirstRunTeachesByTouchAndReopensTheRoundSceneWhenTheTutorialIsWon) {
    TestWorld world;
    ASSERT_TRUE(world.LoadScene("SimpleScene"));
    world.Steps(3, kFrame);
    auto shown = [&](const char* panel) { return world->FindObject(panel)->ActiveInHierarchy(); };
    EXPECT_TRUE(shown("Move"));
    EXPECT_FALSE(world->FindObject("StartPanel")->ActiveSelf());
    EXPECT_FALSE(world->FindObject("Timer")->ActiveSelf());
    EXPECT_EQ(world->GetTime().TimeScale(), 1.0f);

    world.PointerDown(540, 600);
    world.Step(kFrame);
    world.PointerMove(700, 600);  // the joystick walks the player sideways
    ASSERT_TRUE(world.RunUntil([&] { return shown("Punch"); }, 3.0f));
    EXPECT_FALSE(shown("Move"));
    world.PointerUp(700, 600);
    world.Step(kFrame);
    EXPECT_TRUE(shown("Hit"));

    HealthComponent* trainer = world->FindObject("Enemy")->GetComponent<HealthComponent>();
    EXPECT_EQ(trainer->StartHealth(), 400);
    for (int punch = 0; punch < 30 && !shown("Done"); ++punch) {
        world.PointerDown(540, 600);
        world.RunFor(0.9f);
        world.PointerUp(540, 600);
        world.RunFor(0.6f);
    }
    ASSERT_TRUE(shown("Done"));
    EXPECT_GT(trainer->Health(), 0);
    EXPECT_EQ(world.Store().GetInt(ProgressKeys::Tutorial), 1);
    const Ref<SceneObject> before = world->FindObject("Round");
    ASSERT_TRUE(world.RunUntil([&] { return !before; }, 3.0f));  // gone with its scene
    EXPECT_EQ(world->ActiveSceneName(), "SimpleScene");
    world.Steps(3, kFrame);
    EXPECT_TRUE(world->FindObject("StartPanel")->ActiveSelf());
    EXPECT_FALSE(world->FindObject("Tutorial")->ActiveSelf());
}

}  // namespace
}  // namespace ff
