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

    world.RunFor(3.0f);
    // Opening "Body", then each ended move is answered from the table.
    ASSERT_GE(ends.ends.size(), 3u);
    EXPECT_EQ((Names{ends.ends[0], ends.ends[1]}), (Names{"BodyJabCross", "Hook"}));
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

}  // namespace
}  // namespace ff
