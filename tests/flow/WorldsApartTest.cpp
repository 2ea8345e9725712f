#include <gtest/gtest.h>

#include <memory>

#include "economy/Coin.hpp"
#include "economy/CoinsManager.hpp"
#include "economy/MoneyView.hpp"
#include "economy/Shop.hpp"
#include "flow/ScoreView.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/WalkingLevelScene.hpp"

namespace ff {
namespace {

using test::WalkingLevel;

// A walking level with a shop (no price lists: every attempt is a refusal,
// which is raised all the same) and a money label.
struct LevelWithShop {
    LevelWithShop() {
        loaded = level.Load(0);
        SceneObject& o = level.world->CreateObject("Shop");
        label = &o.AddComponent<TextLabel>();
        o.AddComponent<MoneyView>();
        shop = &o.AddComponent<Shop>();
        level.world.Step(WalkingLevel::kFrame);
        level.level->StartLevel();
    }
    void PickCoin(int32_t value) {
        auto& coin = level.world->CreateObject("Coin").AddComponent<Coin>();
        coin.value = value;
        coin.Collect(*level.player);
    }
    int32_t Score() { return level.world->FindFirst<ScoreView>()->Score(); }
    int32_t CoinsOnLevel() { return level.world->FindFirst<CoinsManager>()->CoinsOnLevel(); }

    WalkingLevel level;
    bool loaded = false;
    TextLabel* label = nullptr;
    Shop* shop = nullptr;
};

TEST(WorldsApart, TheStaticEventsOfOneWorldNeverReachAnotherInTheSameProcess) {
    auto a = std::make_unique<LevelWithShop>();
    LevelWithShop b;
    ASSERT_TRUE(a->loaded && b.loaded) << test::LastError(b.level.world);

    a->level.Kill("Enemy1");  // HealthComponent.DeathHandler
    EXPECT_EQ(a->level.level->indx, 2);
    EXPECT_EQ(b.level.level->indx, 1);
    EXPECT_EQ(b.level.level->RewardForEnemies(), 0);

    a->PickCoin(5);  // Coin.PickCoinHandler
    EXPECT_EQ(a->Score(), 5);
    EXPECT_EQ(a->CoinsOnLevel(), 1);
    EXPECT_EQ(b.Score(), 0);
    EXPECT_EQ(b.CoinsOnLevel(), 0);

    b.level.world.Store().SetInt(ProgressKeys::Money, 77);
    a->shop->Upgrade(0);  // Shop.UpgradeHandler: only a's label reads its store again
    EXPECT_EQ(b.label->text, "$ 0");
    b.shop->Upgrade(0);
    EXPECT_EQ(b.label->text, "$ 77");

    // The first world goes; the second still hears its own events.
    const int listening = HealthComponent::DeathHandler.SubscriberCount(b.level.world.GetWorld());
    a.reset();
    EXPECT_EQ(HealthComponent::DeathHandler.SubscriberCount(b.level.world.GetWorld()), listening);
    b.level.Kill("Enemy1");
    EXPECT_EQ(b.level.level->indx, 2);
    EXPECT_EQ(b.level.level->RewardForEnemies(), 30);
}

}  // namespace
}  // namespace ff
