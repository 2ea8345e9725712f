/*
 * One level is played from the start panel to the next scene load with nothing but touches, on the
 * scene the game itself uses. The player walks by itself between three stations, and at each one
 * walking is switched off while the opponent's AI is switched on until that fighter falls.
 * Rewards, score and coins gathered on the way end up in the result window and the store. The
 * phases build on each other, so the checks must stay in this order.
 */
#include <gtest/gtest.h>

#include <string>

#include "ai/ShpereAI.hpp"
#include "combat/HealthComponent.hpp"
#include "common/ProgressKeys.hpp"
#include "economy/CoinsManager.hpp"
#include "flow/LevelController.hpp"
#include "flow/ScoreView.hpp"
#include "flow/WinWindow.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/ui/Widgets.hpp"
#include "player/Walking.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using test::kFrame;

// Objects already marked for destruction are left out, since they can still be listed until the
// world removes them. A coin collected in the current frame therefore does not count.
int CountNamed(World& world, const char* name) {
    int n = 0;
    world.ForEachObject([&](SceneObject& o) { n += o.name == name && !o.IsDestroyRequested(); });
    return n;
}

// The whole walk on the game's own scene: GO!, the walk to the first
// station, three fights punched through the touch area, the loot of each
// beaten fighter flying into the player's collecting volume, the win, the
// result window and the collect, with money, level and coins stored.
TEST(WalkingLevelFlow, ThreeFightsWonByTouchPayTheRewardsScoreAndCoins) {
    TestWorld world;
    world.Store().SetInt(ProgressKeys::ForceLevel, 5);
    world.Store().SetInt(ProgressKeys::HealthLevel, 5);
    // Money and coins start above zero so that a payout which overwrites the stored amount can be
    // told from one that adds to it.
    world.Store().SetInt(ProgressKeys::Money, 300);
    world.Store().SetInt(ProgressKeys::Coins, 7);
    world.Store().SetInt(ProgressKeys::LevelsComplete, 3);
    ASSERT_TRUE(world.LoadScene("Walk1"));
    // The message is evaluated only when the assertion fails, so Lines()[0] is not read from an
    // empty log.
    ASSERT_TRUE(world.Log().Lines().empty()) << world.Log().Lines()[0].text;
    world.Steps(3, kFrame);
    EXPECT_EQ(world->GetTime().TimeScale(), 0.0f);
    SceneObject* player = world->FindObject("Player");
    const Vec3 start = player->GetNode().WorldPosition();

    // GO! sits where the round scenes have FIGHT!.
    world.PointerDown(540, 540);
    world.Step(kFrame);
    world.PointerUp(540, 540);
    world.Step(kFrame);
    EXPECT_EQ(world->GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(world->FindObject("StartPanel")->ActiveSelf());
    EXPECT_EQ(world.Analytics().Events().back().kind, AnalyticsEvent::Kind::LevelStarted);
    // Three levels are complete, so the one being started is reported as number 4.
    EXPECT_EQ(world.Analytics().Events().back().level, 4);
    EXPECT_EQ(world->FindObject("CoinsAll")->GetComponent<TextLabel>()->text, "7");

    auto* walking = player->GetComponent<Walking>();
    HealthComponent* playerHealth = player->GetComponent<HealthComponent>();
    ScoreView* score = world->FindFirst<ScoreView>();
    for (const char* name : {"Enemy1", "Enemy2", "Enemy3"}) {
        SCOPED_TRACE(name);
        SceneObject* enemy = world->FindObject(name);
        auto* ai = enemy->GetComponent<ShpereAI>();
        // The fighter has to be idle until the player arrives. If it were already enabled, the
        // wait below would end at once and prove nothing about the trigger.
        EXPECT_FALSE(ai->IsEnabled());
        ASSERT_TRUE(world.RunUntil([&] { return ai->IsEnabled(); }, 8.0f));  // walked into its trigger
        EXPECT_FALSE(walking->IsEnabled());
        EXPECT_EQ(world->FindObject("EnemyName")->GetComponent<TextLabel>()->text, ai->Config()->EnemyName());

        HealthComponent* health = enemy->GetComponent<HealthComponent>();
        const int32_t before = score->Score();
        // A punch is a hold of 0.9 s and a release of 0.6 s, so 40 of them limit a fight to about
        // 60 s. The loop ends early once the opponent has no health left.
        for (int punch = 0; punch < 40 && health->Health() > 0; ++punch) {
            world.PointerDown(540, 600);
            world.RunFor(0.9f);
            world.PointerUp(540, 600);
            world.RunFor(0.6f);
        }
        // These two are fatal because the next station can only be reached if this opponent fell
        // and the player is still standing.
        ASSERT_EQ(health->Health(), 0);
        ASSERT_GT(playerHealth->Health(), 0);
        EXPECT_GT(score->Score(), before);
        EXPECT_FALSE(ai->IsEnabled());  // a fallen fighter stops
    }
    EXPECT_GT(Distance(player->GetNode().WorldPosition(), start), 10.0f);

    CoinsManager* coins = world->FindFirst<CoinsManager>();
    // The argument makes the search include inactive objects; the window stays inactive until the
    // win.
    WinWindow* window = world->FindFirst<WinWindow>(true);
    ASSERT_TRUE(world.RunUntil([&] { return window->GetObject().ActiveSelf(); }, 3.0f));
    EXPECT_EQ(world->GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE(world->FindObject("WinTitle")->ActiveSelf());
    // Every coin and pickup reached the player before the freeze.
    EXPECT_EQ(CountNamed(world.GetWorld(), "Coin"), 0);
    EXPECT_EQ(CountNamed(world.GetWorld(), "MedKit"), 0);
    EXPECT_EQ(CountNamed(world.GetWorld(), "DmgBooster"), 0);
    // The walk yields 13 coins, added to the 7 stored before it.
    EXPECT_EQ(world.Store().GetInt(ProgressKeys::Coins), 7 + 13);
    EXPECT_EQ(coins->AllCoins(), 20);
    EXPECT_EQ(world.Store().GetInt(ProgressKeys::LevelsComplete), 4);
    EXPECT_EQ(world.Analytics().Events().back().kind, AnalyticsEvent::Kind::LevelComplete);
    const int32_t total = window->TotalScore();
    EXPECT_EQ(total, 40 + 60 + 100 + score->Score());  // the rewards and the score, no time bonus

    SceneObject* collect = world->FindObject("Collect");
    // The game is frozen by now, so the button can only appear because the window's delays run on
    // real time.
    ASSERT_TRUE(world.RunUntil([&] { return collect->ActiveInHierarchy(); }, 3.0f));
    world.PointerDown(540, 640);
    world.Step(kFrame);
    world.PointerUp(540, 640);
    world.Step(kFrame);
    // The window's total is added to the 300 from the start, while the coins are kept under their
    // own key.
    EXPECT_EQ(world.Store().GetInt(ProgressKeys::Money), 300 + total);
    ASSERT_TRUE(world.RunUntil([&] { return world->ActiveSceneName() == "SceneManager"; }, 2.0f));
}

}  // namespace
}  // namespace ff
