#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "combat/Body.hpp"
#include "combat/HealthComponent.hpp"
#include "platform/testing/TestWorld.hpp"
#include "player/Player.hpp"

namespace ff {
namespace {

// The tutorial round on a fresh store: the trainer fights back, gently, so a
// newcomer feels a hit but is never knocked out nor beaten while learning.
TEST(TutorialPartner, StrikesBackGentlyAndNeverKnocksThePlayerOut) {
    TestWorld world;
    ASSERT_TRUE(world.LoadScene("SimpleScene"));
    world.Steps(3);
    SceneObject* player = world->FindObject("Player");
    Body* body = player->GetComponent<Body>();
    std::vector<int32_t> hits;
    struct Listener {
        std::vector<int32_t>* hits;
        int stuns = 0;
        void OnHit(Body&, int32_t dmg, Vec3) { hits->push_back(dmg); }
        void OnStun(Vec3) { ++stuns; }
    } listener{&hits};
    {
        const Connection hit = body->TakeHitHandler.Subscribe(&listener, &Listener::OnHit);
        const Connection stun =
            player->GetComponent<Player>()->StunHandler.Subscribe(&listener, &Listener::OnStun);
        world.RunFor(60.0f);  // a newcomer who reads the panels and does nothing
    }
    ASSERT_GE(hits.size(), 5u) << "it strikes back";
    EXPECT_LE(*std::max_element(hits.begin(), hits.end()), 4) << "gently";
    EXPECT_EQ(listener.stuns, 0);
    EXPECT_GE(player->GetComponent<HealthComponent>()->Health(), 50);
}

}  // namespace
}  // namespace ff
