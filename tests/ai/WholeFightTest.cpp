#include <gtest/gtest.h>

#include <cstdio>

#include "ai/ShpereAI.hpp"
#include "combat/Body.hpp"
#include "combat/HealthComponent.hpp"
#include "platform/testing/TestWorld.hpp"
#include "player/Player.hpp"

namespace ff {
namespace {

// What each side of the fight landed, and who fell.
struct Tally {
    World* world = nullptr;
    int playerHits = 0, opponentHits = 0;
    int playerDamage = 0, opponentDamage = 0;
    int deaths = 0;
    bool playerDied = false;
    double endedAt = 0.0;

    void OnPlayerStruck(Body&, int32_t dmg, Vec3) {
        ++opponentHits;
        opponentDamage += dmg;
    }
    void OnOpponentStruck(Body&, int32_t dmg, Vec3) {
        ++playerHits;
        playerDamage += dmg;
    }
    void OnPlayerDeath() { Died(true); }
    void OnOpponentDeath() { Died(false); }
    void Died(bool player) {
        if (deaths++ == 0) {
            playerDied = player;
            endedAt = world->GetTime().Now();
        }
    }
};

// One press of the script: where, how long the finger stays down, then how long it stays up.
struct Press {
    float x, y;
    float hold, pause;
};

TEST(WholeFight, TheTouchControlAgainstTheBrawlerUntilOneFighterFalls) {
    TestWorld world;
    ASSERT_TRUE(world.LoadScene("Fight")) << (world.Log().Lines().empty() ? "" : world.Log().Lines()[0].text);
    SceneObject* player = world->FindObject("Player");
    SceneObject* enemy = world->FindObject("Enemy");
    ASSERT_TRUE(player && enemy);
    ASSERT_EQ(enemy->GetComponent<ShpereAI>()->Config()->EnemyName(), "Brawler");
    auto* playerHealth = player->GetComponent<HealthComponent>();
    auto* enemyHealth = enemy->GetComponent<HealthComponent>();
    Tally tally{&world.GetWorld()};
    const Connection connections[] = {
        player->GetComponent<Body>()->TakeHitHandler.Subscribe(&tally, &Tally::OnPlayerStruck),
        enemy->GetComponent<Body>()->TakeHitHandler.Subscribe(&tally, &Tally::OnOpponentStruck),
        playerHealth->deathEvent.AddListener(&tally, &Tally::OnPlayerDeath),
        enemyHealth->deathEvent.AddListener(&tally, &Tally::OnOpponentDeath)};

    // Screen points of the punch area (the lower half of a 1080 × 1920 screen,
    // pixels from the bottom-left): full charges, a short one and a tap.
    const Press script[] = {
        {540, 480, 0.6f, 0.4f},  {320, 300, 0.75f, 0.3f}, {760, 640, 0.35f, 0.5f},
        {540, 200, 0.05f, 0.2f}, {420, 820, 0.9f, 0.6f},
    };
    size_t next = 0;
    while (tally.deaths == 0 && world->GetTime().Now() < 120.0) {
        const Press& p = script[next++ % std::size(script)];
        world.PointerDown(p.x, p.y);
        world.RunUntil([&] { return tally.deaths > 0; }, p.hold);
        world.PointerUp(p.x, p.y);
        world.RunUntil([&] { return tally.deaths > 0; }, p.pause);
    }
    ASSERT_EQ(tally.deaths, 1) << "no fighter fell within two minutes";

    std::printf(
        "[ fight    ] player landed %d hits (%d damage), the Brawler %d hits (%d damage); %s won after %.1f "
        "s\n",
        tally.playerHits, tally.playerDamage, tally.opponentHits, tally.opponentDamage,
        tally.playerDied ? "the Brawler" : "the player", tally.endedAt);

    SceneObject* loser = tally.playerDied ? player : enemy;
    HealthComponent* loserHealth = tally.playerDied ? playerHealth : enemyHealth;
    HealthComponent* winnerHealth = tally.playerDied ? enemyHealth : playerHealth;
    EXPECT_EQ(loserHealth->Health(), 0);
    EXPECT_GT(winnerHealth->Health(), 0);
    EXPECT_GT(tally.playerDied ? tally.opponentHits : tally.playerHits, 0);
    // Every hit counted; the protection window may have refused a few of them.
    EXPECT_GE(tally.playerDied ? tally.opponentDamage : tally.playerDamage, loserHealth->StartHealth());
    EXPECT_GT(tally.endedAt, 5.0);

    // The scene's death bindings: the body takes no more hits, the X eyes show.
    EXPECT_FALSE(loser->GetComponent<Body>()->IsAlive());
    SceneObject* head = nullptr;
    for (const auto& child : loser->Children())
        if (child->name == "Head") head = child.get();
    ASSERT_NE(head, nullptr);
    for (const auto& eye : head->Children()) {
        const bool dead = eye->name.ends_with("DeadEye");
        EXPECT_EQ(eye->ActiveSelf(), dead) << eye->name;
    }
    const int hitsOnLoser = tally.playerDied ? tally.opponentHits : tally.playerHits;
    world.RunFor(2.0f);  // the winner may swing on (the scene restarts after 2.5 s)
    EXPECT_EQ(tally.playerDied ? tally.opponentHits : tally.playerHits, hitsOnLoser);
    EXPECT_EQ(tally.deaths, 1);
}

}  // namespace
}  // namespace ff
