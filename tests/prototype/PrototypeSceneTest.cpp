#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/HealthComponent.hpp"
#include "platform/testing/TestWorld.hpp"
#include "platform/ui/Widgets.hpp"
#include "prototype/Fighter.hpp"
#include "prototype/Platform.hpp"
#include "prototype/PrototypeRig.hpp"

namespace ff {
namespace {

using Names = std::vector<std::string>;

TEST(PrototypeScene, TheOpponentChainsItsMovesAndBothFightersLandHits) {
    TestWorld world;
    ASSERT_TRUE(world.LoadScene("Prototype"))
        << (world.Log().Lines().empty() ? "" : world.Log().Lines().back().text);
    SceneObject* player = world->FindObject("Player");
    SceneObject* enemy = world->FindObject("Enemy");
    ASSERT_TRUE(player && enemy);
    auto& ends = world->CreateObject("Ends").AddComponent<test::EndRecorder>();
    ends.connection =
        enemy->GetComponent<Fighter>()->AnimationEndHandler.Subscribe(&ends, &test::EndRecorder::OnEnd);

    // Opening "Body", answered from the table by the hook, which ends the
    // combo in a rest; after it the opening punch again.
    world.RunFor(2.5f);
    EXPECT_EQ(ends.ends, (Names{"BodyJabCross", "Hook"}));
    world.RunFor(1.5f);
    EXPECT_EQ(ends.ends, (Names{"BodyJabCross", "Hook", "BodyJabCross"}));
    EXPECT_LT(player->GetComponent<HealthComponent>()->Health(), 100);

    const int32_t enemyHealth = enemy->GetComponent<HealthComponent>()->Health();
    for (int i = 0; i < 20; ++i) {  // keeps trying: a hurt fighter ignores the key
        world.KeyDown(Key::Q);
        world.Steps(3);
        world.KeyUp(Key::Q);
        world.Steps(3);
    }
    EXPECT_LT(enemy->GetComponent<HealthComponent>()->Health(), enemyHealth);

    // The platform slides with the joystick and is held at the side.
    auto* joystick = world->FindFirst<Joystick>();
    ASSERT_TRUE(joystick);
    world.SetJoystick(*joystick, 1.0f, 0.0f);
    world.RunFor(2.0f);
    EXPECT_FLOAT_EQ(world->FindFirst<Platform>()->GetNode().WorldPosition().x, 1.0f);
}

// The player, a moment slower than the opponent's opening, presses one move
// key a second: the opponent's combo ends in a rest, so most moves land.
TEST(PrototypeScene, APlayerPressingAMoveKeyEverySecondLandsMostOfItsMoves) {
    TestWorld world;
    ASSERT_TRUE(world.LoadScene("Prototype"));
    // Handles: a fighter's death restarts the scene.
    const Ref<HealthComponent> enemyHealth = world->FindObject("Enemy")->GetComponent<HealthComponent>();
    const Ref<HealthComponent> playerHealth = world->FindObject("Player")->GetComponent<HealthComponent>();
    const Key keys[] = {Key::Q, Key::E, Key::R, Key::A, Key::S};
    world.RunFor(0.5f);
    int landed = 0;
    for (int press = 0; press < 15 && enemyHealth && playerHealth; ++press) {
        const int32_t before = enemyHealth->Health();
        world.KeyDown(keys[press % 5]);
        world.Step();
        world.KeyUp(keys[press % 5]);
        world.RunFor(1.0f - 1.0f / 60.0f);
        if (enemyHealth && enemyHealth->Health() < before) ++landed;
    }
    EXPECT_GE(landed, 8);
    EXPECT_TRUE(playerHealth && playerHealth->Health() > 0) << "a fair fight: the player is still standing";
}

}  // namespace
}  // namespace ff
