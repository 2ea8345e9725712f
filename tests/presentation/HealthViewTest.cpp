/*
 * Checks that a health bar's number and slider follow a fighter's HealthComponent. The scene text
 * binds the player's bar directly, while the enemy's bar stays switched off until a test passes it
 * a fighter through IInitializable. Hits are dealt with TakeHit and the widgets are read straight
 * afterwards, with no frame stepped, so the view has to update within the call.
 */
#include <gtest/gtest.h>

#include "combat/HealthComponent.hpp"
#include "common/IInitializable.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/SceneText.hpp"

namespace ff {
namespace {

// Two fighters and two bars: the player's bar is set to its fighter in the
// scene, the enemy's gets its fighter through Initialize.
const char* const kBarsScene = R"({"objects": [
  {"name": "Player", "id": "player", "components": [{"type": "HealthComponent", "startHealth": 120}]},
  {"name": "EnemyA", "id": "a", "components": [{"type": "HealthComponent", "startHealth": 80}]},
  {"name": "EnemyB", "id": "b", "components": [{"type": "HealthComponent", "startHealth": 50}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "PlayerBar", "id": "playerBar", "components": [{"type": "SliderWidget", "value": 0.5},
      {"type": "HealthView", "healthComponent": "#player", "slider": "#playerBar", "textField": "#playerNumber"}],
     "children": [{"name": "PlayerNumber", "id": "playerNumber", "components": [{"type": "TextLabel", "text": "100"}]}]},
    {"name": "EnemyBar", "id": "enemyBar", "components": [{"type": "SliderWidget", "value": 0.5},
      {"type": "HealthView", "slider": "#enemyBar", "textField": "#enemyNumber"}],
     "children": [{"name": "EnemyNumber", "id": "enemyNumber", "components": [{"type": "TextLabel"}]}]}
  ]}
]})";

class HealthViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::RegisterSceneText(world, "Bars", kBarsScene);
        ASSERT_TRUE(world.LoadScene("Bars")) << test::LastError(world);
        world.Step();
    }
    std::string Number(const char* name) { return world->FindObject(name)->GetComponent<TextLabel>()->text; }
    float Bar(const char* name) { return world->FindObject(name)->GetComponent<SliderWidget>()->value; }
    // The lookups are not checked, so the name must be an object in the scene that carries a
    // HealthComponent.
    HealthComponent& Health(const char* name) {
        return *world->FindObject(name)->GetComponent<HealthComponent>();
    }

    TestWorld world;
};

TEST_F(HealthViewTest, ABarShowsItsFightersHealthFromTheStartNotFromItsFirstChange) {
    // The scene text holds "100" and a slider at 0.5, so 120 and 1.0 show that the view has
    // overwritten both from the fighter's startHealth.
    EXPECT_EQ(Number("PlayerNumber"), "120");
    EXPECT_FLOAT_EQ(Bar("PlayerBar"), 1.0f);
    Health("Player").TakeHit(30);
    EXPECT_EQ(Number("PlayerNumber"), "90");
    // 90 / 120 = 0.75: the slider holds the share of the starting health, the label the plain
    // number.
    EXPECT_FLOAT_EQ(Bar("PlayerBar"), 0.75f);
}

TEST_F(HealthViewTest, AnEnemyBarHidesUntilInitializeAndThenShowsTheNewEnemyAtOnce) {
    SceneObject* bar = world->FindObject("EnemyBar");
    EXPECT_FALSE(bar->ActiveSelf());
    Health("EnemyA").TakeHit(20);  // before it is the current enemy
    bar->GetComponent<IInitializable>()->Initialize(*world->FindObject("EnemyA"));
    EXPECT_TRUE(bar->ActiveSelf());
    // 80 - 20 = 60 and 60 / 80 = 0.75: the hit taken before Initialize counts, and a full bar
    // still means 80, not the health at the hand-over.
    EXPECT_EQ(Number("EnemyNumber"), "60");
    EXPECT_FLOAT_EQ(Bar("EnemyBar"), 0.75f);

    bar->GetComponent<IInitializable>()->Initialize(*world->FindObject("EnemyB"));
    EXPECT_EQ(Number("EnemyNumber"), "50");
    EXPECT_FLOAT_EQ(Bar("EnemyBar"), 1.0f);
    world.Steps(20);               // past the protection window of the hit above
    Health("EnemyA").TakeHit(20);  // the earlier enemy still reaches the bar
    // 60 - 20 = 40 is EnemyA's health although EnemyB was bound last: a second Initialize leaves
    // the first fighter's updates connected.
    EXPECT_EQ(Number("EnemyNumber"), "40");
}

}  // namespace
}  // namespace ff
