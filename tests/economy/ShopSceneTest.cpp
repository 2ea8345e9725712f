#include <gtest/gtest.h>

#include "combat/HealthComponent.hpp"
#include "common/ProgressKeys.hpp"
#include "economy/MoneyView.hpp"
#include "flow/RoundManager.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Tap(TestWorld& world, float x, float y) {
    world.PointerDown(x, y);
    world.Step(kFrame);
    world.PointerUp(x, y);
    world.Step(kFrame);
}

// The start screen of each round scene: a health upgrade bought by touch is
// paid from the stored money and the round that FIGHT! starts uses it.
TEST(ShopScene, AHealthUpgradeBoughtOnTheStartScreenCarriesIntoTheRound) {
    for (const char* scene : {"SimpleScene", "Level2", "Level3"}) {
        SCOPED_TRACE(scene);
        TestWorld world;
        world.Store().SetInt(ProgressKeys::Tutorial, 1);
        world.Store().SetInt(ProgressKeys::Money, 200);
        ASSERT_TRUE(world.LoadScene(scene));
        world.Steps(3, kFrame);
        auto text = [&](const char* name) {
            return world->FindObject(name)->GetComponent<TextLabel>()->text;
        };
        ASSERT_TRUE(world->FindObject("ShopPanel")->ActiveSelf());
        EXPECT_EQ(text("ShopMoney"), "$ 200");
        EXPECT_EQ(text("HealthPrice"), "$ 50");
        EXPECT_EQ(text("HealthLevel"), "LVL 1");
        EXPECT_EQ(world->FindFirst<RoundManager>()->moneyView.Get(), world->FindFirst<MoneyView>());

        Tap(world, 230, 905);  // the health card's buy button
        EXPECT_EQ(world.Store().GetInt(ProgressKeys::HealthLevel), 1);
        EXPECT_EQ(world.Store().GetInt(ProgressKeys::Money), 150);
        EXPECT_EQ(text("ShopMoney"), "$ 150");
        EXPECT_EQ(text("HealthPrice"), "$ 100");
        EXPECT_EQ(text("HealthLevel"), "LVL 2");

        Tap(world, 540, 540);  // FIGHT!
        EXPECT_FALSE(world->FindObject("ShopPanel")->ActiveSelf());
        EXPECT_EQ(world->FindObject("Player")->GetComponent<HealthComponent>()->StartHealth(), 120);
    }
}

}  // namespace
}  // namespace ff
