/*
 * Follows coins from being picked up to the saved total, in a small level with one enemy. Picked
 * coins count for the level only; winning adds them to the store, and losing drops them. The
 * fixture saves 10 coins before loading the level, and the tests then start it, pick coins and end
 * it by killing the enemy or the player.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/Coin.hpp"
#include "economy/CoinsManager.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/WalkingLevelScene.hpp"

namespace ff {
namespace {

using test::WalkingLevel;

// One station; 10 coins saved from earlier levels.
class CoinsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Stored before the level loads, since the manager already reports 10 before the level is
        // started.
        w.world.Store().SetInt(ProgressKeys::Coins, 10);
        ASSERT_TRUE(w.Load(0, R"([{"PlayerPoint": "#point1"}])")) << test::LastError(w.world);
        coins = w.world->FindFirst<CoinsManager>();
    }
    void Pick(int n, int32_t value) {
        for (int i = 0; i < n; ++i) {
            auto& coin = w.world->CreateObject("Coin").AddComponent<Coin>();
            coin.value = value;
            // Collects the coin directly, with no flight or trigger involved.
            coin.Collect(*w.player);
        }
    }
    std::string Label(const char* name) { return w.world->FindObject(name)->GetComponent<TextLabel>()->text; }
    int32_t Saved() { return w.world.Store().GetInt(ProgressKeys::Coins); }

    WalkingLevel w;
    CoinsManager* coins = nullptr;
};

TEST_F(CoinsManagerTest, AWonLevelAddsOneForEachPickedCoinToTheSavedTotal) {
    EXPECT_EQ(coins->AllCoins(), 10);
    EXPECT_EQ(Label("CoinsAll"), "-");  // the labels wait for the start
    Pick(2, 5);                         // before the start: dropped by it
    w.level->StartLevel();
    EXPECT_EQ(coins->CoinsOnLevel(), 0);
    EXPECT_EQ(Label("CoinsLevel"), "0");
    EXPECT_EQ(Label("CoinsAll"), "10");

    Pick(3, 5);
    EXPECT_EQ(coins->CoinsOnLevel(), 3);
    EXPECT_EQ(Label("CoinsLevel"), "3");
    w.Kill("Enemy1");
    Pick(1, 25);  // still flying when the last enemy fell
    // Nothing may be saved yet at this point; the total changes only by the time the end screen is
    // shown.
    w.world.RunFor(2.4f);
    EXPECT_EQ(Saved(), 10);
    ASSERT_TRUE(w.world.RunUntil([&] { return w.Shown(); }, 0.5f));
    // 10 saved + 3 picked + 1 late coin = 14. The values 5 and 25 play no part, as each coin
    // counts as one.
    EXPECT_EQ(Saved(), 14);
    EXPECT_EQ(coins->AllCoins(), 14);
    EXPECT_EQ(Label("CoinsAll"), "14");
    EXPECT_EQ(coins->CoinsOnLevel(), 0);
    EXPECT_EQ(coins->MultipliedCoins(), 0);  // no multiplier was picked
}

TEST(CoinsManagerLimit, ASavedTotalNearTheLimitStopsThere) {
    WalkingLevel w;
    // Three coins would take the total 2 past the largest int32_t, so the sum has to stop at the
    // limit instead of overflowing.
    w.world.Store().SetInt(ProgressKeys::Coins, INT32_MAX - 1);
    ASSERT_TRUE(w.Load(0, R"([{"PlayerPoint": "#point1"}])")) << test::LastError(w.world);
    w.level->StartLevel();
    for (int i = 0; i < 3; ++i) {
        auto& coin = w.world->CreateObject("Coin").AddComponent<Coin>();
        coin.value = 1;
        coin.Collect(*w.player);
    }
    w.Kill("Enemy1");
    ASSERT_TRUE(w.world.RunUntil([&] { return w.Shown(); }, 3.0f));
    EXPECT_EQ(w.world.Store().GetInt(ProgressKeys::Coins), INT32_MAX);
}

TEST_F(CoinsManagerTest, ALostLevelDropsItsCoinsAndSavesNothing) {
    w.level->StartLevel();
    Pick(4, 5);
    // Far more than the player can survive, so the level is lost with 4 coins picked.
    w.player->GetComponent<HealthComponent>()->TakeHit(1000);
    ASSERT_TRUE(w.world.RunUntil([&] { return w.Shown(); }, 2.0f));
    EXPECT_EQ(coins->CoinsOnLevel(), 0);
    EXPECT_EQ(coins->AllCoins(), 10);
    EXPECT_EQ(Saved(), 10);
}

}  // namespace
}  // namespace ff
