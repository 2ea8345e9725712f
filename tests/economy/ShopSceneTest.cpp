#include <gtest/gtest.h>

#include "combat/HealthComponent.hpp"
#include "common/ProgressKeys.hpp"
#include "economy/MoneyView.hpp"
#include "economy/ShopFeedback.hpp"
#include "flow/RoundManager.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using test::kFrame;

// The number on a health bar ("PlayerHealth", "EnemyHealth").
std::string BarNumber(TestWorld& world, const char* bar) {
    SceneObject* object = world->FindObject(bar);
    const TextLabel* number = object ? object->GetComponentInChildren<TextLabel>() : nullptr;
    return number ? number->text : "(no bar)";
}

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
        EXPECT_EQ(BarNumber(world, "PlayerHealth"), "120")
            << "the start screen shows the health the fight starts with";

        Tap(world, 540, 540);  // FIGHT!
        EXPECT_FALSE(world->FindObject("ShopPanel")->ActiveSelf());
        EXPECT_EQ(world->FindObject("Player")->GetComponent<HealthComponent>()->StartHealth(), 120);
    }
}

// Before FIGHT! the bars already show both fighters: the player's with the
// health its upgrades give, the opponent's full.
TEST(ShopScene, TheStartScreenShowsBothFightersHealth) {
    for (const char* scene : {"SimpleScene", "Level2", "Level3", "Level4"}) {
        SCOPED_TRACE(scene);
        TestWorld world;
        world.Store().SetInt(ProgressKeys::Tutorial, 1);
        world.Store().SetInt(ProgressKeys::HealthLevel, 2);
        ASSERT_TRUE(world.LoadScene(scene));
        world.Steps(3, kFrame);
        EXPECT_EQ(BarNumber(world, "PlayerHealth"), "140");
        SceneObject* enemyBar = world->FindObject("EnemyHealth");
        ASSERT_TRUE(enemyBar->ActiveInHierarchy());
        const int32_t enemy = world->FindObject("Enemy")->GetComponent<HealthComponent>()->Health();
        EXPECT_GT(enemy, 0);
        EXPECT_EQ(BarNumber(world, "EnemyHealth"), std::to_string(enemy));
        EXPECT_FLOAT_EQ(enemyBar->GetComponent<SliderWidget>()->value, 1.0f);
    }
}

// With no money every price is red on a dimmed button that still takes the
// tap; the refused tap buzzes, shakes the button and flashes the price and
// the money, and stores nothing.
TEST(ShopScene, PricesOutOfReachLookItAndARefusedTapAnswers) {
    TestWorld world;
    world.Store().SetInt(ProgressKeys::Tutorial, 1);
    world.Store().SetInt(ProgressKeys::Money, 60);
    ASSERT_TRUE(world.LoadScene("SimpleScene"));
    world.Steps(3, kFrame);
    auto label = [&](const char* name) { return world->FindObject(name)->GetComponent<TextLabel>(); };
    auto button = [&](const char* name) { return world->FindObject(name)->GetComponent<ButtonWidget>(); };
    // $ 60 buys the health (50) and the speed (60) step, not the force (80) one.
    EXPECT_EQ(label("HealthPrice")->color, Rgba::White());
    EXPECT_EQ(label("SpeedPrice")->color, Rgba::White());
    EXPECT_NE(label("ForcePrice")->color, Rgba::White());
    EXPECT_EQ(button("BuyHealth")->CurrentTint(), Rgba::White());
    EXPECT_NE(button("BuyForce")->CurrentTint(), Rgba::White());
    EXPECT_TRUE(button("BuyForce")->interactive);

    Tap(world, 230, 905);  // health: $ 10 left, nothing else within reach
    EXPECT_EQ(world.Store().GetInt(ProgressKeys::Money), 10);
    EXPECT_NE(label("SpeedPrice")->color, Rgba::White());
    EXPECT_NE(button("BuyHealth")->CurrentTint(), Rgba::White());  // the next step costs 100

    world.Audio().ClearCalls();
    UiRect* force = world->FindObject("BuyForce")->GetComponent<UiRect>();
    const Vec2 rest = force->position;
    const Rgba moneyColor = label("ShopMoney")->color;
    world.PointerDown(850, 905);
    world.Step(kFrame);
    world.PointerUp(850, 905);
    world.Steps(3, kFrame);
    EXPECT_EQ(world.Store().GetInt(ProgressKeys::Money), 10);
    EXPECT_EQ(world.Store().GetInt(ProgressKeys::ForceLevel), 0);
    EXPECT_EQ(world->FindFirst<ShopFeedback>()->RefusalCount(), 1);
    EXPECT_EQ(world.Audio().Calls(), std::vector<std::string>{"play Denied"});
    EXPECT_NE(force->position, rest) << "the button shakes";
    EXPECT_NE(label("ShopMoney")->color, moneyColor) << "the money flashes";
    world.RunFor(0.5f);  // in real time: the start screen stands still
    EXPECT_EQ(force->position, rest);
    EXPECT_EQ(label("ShopMoney")->color, moneyColor);
    EXPECT_NE(label("ForcePrice")->color, Rgba::White());

    // Switched off in the middle of a shake, everything is put back at once.
    const Rgba priceColor = label("ForcePrice")->color;
    TextLabel* money = label("ShopMoney");
    TextLabel* price = label("ForcePrice");
    ShopFeedback* feedback = world->FindFirst<ShopFeedback>();
    world.PointerDown(850, 905);
    world.Step(kFrame);
    world.PointerUp(850, 905);
    world.Steps(3, kFrame);
    ASSERT_EQ(feedback->RefusalCount(), 2);
    ASSERT_NE(force->position, rest);
    feedback->GetObject().SetActive(false);
    EXPECT_EQ(force->position, rest);
    EXPECT_EQ(money->color, moneyColor);
    EXPECT_EQ(price->color, priceColor);
}

}  // namespace
}  // namespace ff
