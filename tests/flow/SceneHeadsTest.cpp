#include <gtest/gtest.h>

#include "combat/Head.hpp"
#include "common/ProgressKeys.hpp"
#include "platform/core/MathHelpers.hpp"
#include "platform/testing/TestWorld.hpp"

namespace ff {
namespace {

// An opponent stands turned to face the player, so its head's spring, which
// works in the fighter's local axes, must be reversed in the scene; else a
// knocked head runs away from its body.
TEST(SceneHeads, AKnockedOpponentsHeadSwingsBackOnTheGamesScenes) {
    struct Case {
        const char* scene;
        const char* enemy;
    };
    for (const Case& c : {Case{"SimpleScene", "Enemy"}, Case{"Level2", "Enemy"}, Case{"Level3", "Enemy"},
                          Case{"Walk1", "Enemy1"}, Case{"Walk1", "Enemy3"}}) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.enemy);
        TestWorld world;
        world.Store().SetInt(ProgressKeys::Tutorial, 1);
        ASSERT_TRUE(world.LoadScene(c.scene));
        world.Step(1.0f / 60.0f);
        world->GetTime().SetTimeScale(1.0f);
        SceneObject* enemy = world->FindObject(c.enemy);
        Head* head = enemy->GetComponentInChildren<Head>();
        ASSERT_NE(head, nullptr);
        // Measured from the body, which may walk meanwhile.
        auto offset = [&] { return head->GetNode().WorldPosition() - enemy->GetNode().WorldPosition(); };
        const Vec3 rest = offset();
        head->AddForce({2.0f, 0.0f, 25.0f});  // a punch from the player's side, a little off centre
        world.RunFor(0.2f);
        EXPECT_GT(Distance(offset(), rest), 0.05f);
        world.RunFor(3.0f);
        EXPECT_LT(Distance(offset(), rest), 0.05f);
    }
}

}  // namespace
}  // namespace ff
