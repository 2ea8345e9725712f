/*
 * A running score is fed from three sides: hits on the enemy last handed to Initialize, collected
 * coins, and direct calls to Add and SetScore. Hits are multiplied and cut to whole points, and
 * the total is written to the label on the view's own object. One test carries a single total
 * through all its steps, so their order matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "combat/Body.hpp"
#include "economy/Coin.hpp"
#include "flow/ScoreView.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using test::kFrame;

class ScoreViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneObject& label = world->CreateObject("Score");
        text = &label.AddComponent<TextLabel>();
        view = &label.AddComponent<ScoreView>();
        view->scoreMultiplier = 2.5f;
        first = &world->CreateObject("First").AddComponent<Body>();
        second = &world->CreateObject("Second").AddComponent<Body>();
        world.Step(kFrame);
    }
    // Raises the hit event by itself, so no fist or collision is needed and the damage arrives
    // exactly as given.
    static void Hit(Body* body, int32_t dmg) { body->TakeHitHandler.Raise(*body, dmg, Vec3{}); }

    TestWorld world;
    TextLabel* text = nullptr;
    ScoreView* view = nullptr;
    Body* first = nullptr;
    Body* second = nullptr;
};

TEST_F(ScoreViewTest, HitsOnTheCurrentEnemyScoreTruncatedAndCoinsAddTheirValue) {
    Hit(first, 3);  // no enemy handed over yet
    EXPECT_EQ(view->Score(), 0);
    view->Initialize(first->GetObject());
    view->Initialize(first->GetObject());  // twice: still one subscription
    // A second subscription would have counted the hit twice and passed 7.
    Hit(first, 3);                         // 7.5
    EXPECT_EQ(view->Score(), 7);
    EXPECT_EQ(text->text, "7");

    auto& coin = world->CreateObject("Coin").AddComponent<Coin>();
    coin.value = 5;
    coin.Collect(first->GetObject());
    EXPECT_EQ(view->Score(), 12);
    EXPECT_EQ(text->text, "12");

    // The next enemy takes over the hits; the total stays.
    view->Initialize(second->GetObject());
    Hit(first, 10);
    // Only this hit counts: 2 * 2.5 = 5 on top of 12, while the 10 on the former enemy adds
    // nothing.
    Hit(second, 2);
    EXPECT_EQ(view->Score(), 17);
    view->Add(-30);
    EXPECT_EQ(text->text, "-13");

    // Coins worth the limit and a huge multiplied hit stop there, both ways.
    coin.value = INT32_MAX;
    view->Add(INT32_MAX);
    EXPECT_EQ(view->Score(), INT32_MAX - 13);
    view->Add(INT32_MAX);
    EXPECT_EQ(view->Score(), INT32_MAX);
    // The product is far outside the range of int32_t, where a plain conversion from float is
    // undefined, so the limit has to be applied before converting.
    view->scoreMultiplier = 1e30f;
    Hit(second, 1);
    EXPECT_EQ(text->text, std::to_string(INT32_MAX));
    view->SetScore(INT32_MIN + 1);
    view->Add(-5);
    EXPECT_EQ(view->Score(), INT32_MIN);
}

}  // namespace
}  // namespace ff
