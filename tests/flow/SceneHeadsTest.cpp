#include <gtest/gtest.h>

#include <algorithm>

#include "ai/SpinAttack.hpp"
#include "combat/Head.hpp"
#include "common/ProgressKeys.hpp"
#include "platform/core/MathHelpers.hpp"
#include "platform/testing/TestWorld.hpp"

namespace ff {
namespace {

// The head's place on its fighter, measured from the body, which may walk meanwhile.
Vec3 HeadOffset(SceneObject& fighter, const Head& head) {
    return head.GetNode().WorldPosition() - fighter.GetNode().WorldPosition();
}

// Opponents stand turned to face the player; a knocked head must swing back
// in every axis (a punch rising a little included), not run away from its body.
TEST(SceneHeads, AKnockedOpponentsHeadSwingsBackOnTheGamesScenes) {
    struct Case {
        const char* scene;
        const char* enemy;
    };
    for (const Case& c : {Case{"SimpleScene", "Enemy"}, Case{"Level2", "Enemy"}, Case{"Level3", "Enemy"},
                          Case{"Level4", "Enemy"}, Case{"Fight", "Enemy"}, Case{"FightSpinner", "Enemy"},
                          Case{"Walk1", "Enemy1"}, Case{"Walk1", "Enemy3"}, Case{"Walk2", "Enemy1"},
                          Case{"Walk2", "Enemy3"}}) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.enemy);
        TestWorld world;
        world.Store().SetInt(ProgressKeys::Tutorial, 1);
        ASSERT_TRUE(world.LoadScene(c.scene));
        world.Step(1.0f / 60.0f);
        world->GetTime().SetTimeScale(1.0f);
        SceneObject* enemy = world->FindObject(c.enemy);
        ASSERT_NE(enemy, nullptr);
        Head* head = enemy->GetComponentInChildren<Head>();
        ASSERT_NE(head, nullptr);
        const Vec3 rest = HeadOffset(*enemy, *head);
        head->AddForce({2.0f, 1.5f, 25.0f});  // a punch from the player's side, a little off centre
        world.RunFor(0.2f);
        EXPECT_GT(Distance(HeadOffset(*enemy, *head), rest), 0.05f);
        world.RunFor(3.0f);
        EXPECT_LT(Distance(HeadOffset(*enemy, *head), rest), 0.05f);
    }
}

// The heavyweight whirls about its own axis: its head stays on through the
// spin, a punch in the middle of it and the turn back.
TEST(SceneHeads, TheHeavyweightKeepsItsHeadThroughTheSpinAndAfterIt) {
    // Declared before the world: the spin's callback runs again when the world
    // tears the fighter down, after the test's last line.
    bool done = false;
    TestWorld world;
    ASSERT_TRUE(world.LoadScene("FightSpinner"));
    world.Steps(3);
    SceneObject* enemy = world->FindObject("Enemy");
    Head* head = enemy->GetComponentInChildren<Head>();
    SpinAttack* spin = enemy->GetComponent<SpinAttack>();
    ASSERT_NE(head, nullptr);
    ASSERT_NE(spin, nullptr);
    const Vec3 rest = HeadOffset(*enemy, *head);
    spin->StartAttack([&] { done = true; });
    float farthest = 0.0f;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        if (frame == 30) head->AddForce({6.0f, 2.0f, 25.0f});
        world.Step();
        farthest = std::max(farthest, Distance(HeadOffset(*enemy, *head), rest));
    }
    EXPECT_TRUE(done);
    EXPECT_FALSE(spin->IsAttacking());
    EXPECT_GT(farthest, 0.05f);  // the punch did knock it
    EXPECT_LT(farthest, 0.6f);
    EXPECT_LT(Distance(HeadOffset(*enemy, *head), rest), 0.05f);
}

}  // namespace
}  // namespace ff
