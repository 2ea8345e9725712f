/*
 * Plays whole punches between two fighters built from the real template, driven by touch input as
 * in the game. The fixture registers the arena text as a scene, loads it and hangs a HitCounter on
 * the opponent's body; Throw then presses, waits and releases, and reports the health the opponent
 * lost. The tests check damage, sound, knockout and hit effect, and that steady frames allocate no
 * memory. Everything runs in simulated time, so the order and length of the waits decide what each
 * check sees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/AllocationCounter.hpp"
#include "combat/Body.hpp"
#include "combat/HealthComponent.hpp"
#include "combat/ShpereFist.hpp"
#include "platform/data/SceneFiles.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/testing/TestWorld.hpp"
#include "player/HandsButton.hpp"
#include "player/Player.hpp"
#include "player/UpgradeTable.hpp"
#include "support/Frame.hpp"

namespace ff {
namespace {

using test::kFrame;

// Two copies of the fighter template, 2.5 apart and facing each other: the
// player's with its upgrades and touch control, the opponent's retagged and
// moved to the opponent's layers. Fists meet only the other side's body and
// fists; heads meet nothing.
const char* const kArena = R"({
  "settings": {"physics": {"gravity": [0, -9.81, 0], "ignore": [
    [8, 9], [10, 11], [8, 10], [9, 9], [11, 11], [8, 8], [10, 10],
    [15, 0], [15, 1], [15, 2], [15, 3], [15, 4], [15, 5], [15, 6], [15, 7], [15, 8], [15, 9], [15, 10],
    [15, 11], [15, 12], [15, 13], [15, 14], [15, 15], [15, 16], [15, 17], [15, 18], [15, 19], [15, 20],
    [15, 21], [15, 22], [15, 23], [15, 24], [15, 25], [15, 26], [15, 27], [15, 28], [15, 29], [15, 30], [15, 31]]}},
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 4.5, -5.5], "rotation": [28, 0, 0],
     "components": [{"type": "Camera"}]},
    {"name": "Audio", "components": [{"type": "AudioManager", "sounds": [
      {"name": "Hit1", "clip": "sounds/Hit1", "volume": 1, "pitch": 1},
      {"name": "Hit2", "clip": "sounds/Hit2", "volume": 1, "pitch": 1},
      {"name": "Hit3", "clip": "sounds/Hit3", "volume": 1, "pitch": 1},
      {"name": "Hands1", "clip": "sounds/Hands1", "volume": 1, "pitch": 1}]}]},
    {"template": "templates/Fighter", "id": "player", "name": "Player", "position": [0, 0, 0],
     "components": [{"type": "Player", "knockoutDmgLimit": 10, "knockoutTime": 1.5, "healthComponent": "#player",
                     "upgradeTable": "configs/UpgradeTable", "body": "#player", "leftHand": "#player.leftFist",
                     "rightHand": "#player.rightFist", "handsButton": "#punch", "starsTemplate": "templates/Stars"}]},
    {"template": "templates/Fighter", "id": "enemy", "name": "Enemy", "tag": "Enemy",
     "position": [0.7, 0, 2.5], "rotation": [0, 180, 0],
     "overrides": {"rightFist": {"tag": "EnemyFist"}, "leftFist": {"tag": "EnemyFist"},
                   "root:CapsuleCollider": {"layer": 10}, "rightFist:SphereCollider": {"layer": 11},
                   "leftFist:SphereCollider": {"layer": 11}, "root:Body": {"enemyFistTag": "PlayerFist"}}},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "PunchArea", "id": "punch",
       "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                      {"type": "Joystick"},
                      {"type": "HandsButton", "rightFist": "#player.rightFist", "leftFist": "#player.leftFist",
                       "enemy": "#enemy", "player": "#player"}]}]}
  ]})";

// Records the damage of each hit the watched body announces, so a test can tell one hit from
// several and compare the announced damage with the health lost.
class HitCounter : public Component {
  public:
    std::vector<int32_t> hits;
    void OnHit(Body&, int32_t dmg, Vec3) { hits.push_back(dmg); }
    Connection connection;
};

// Finds an object by name within one fighter only; both copies of the template use the same child
// names, so a search of the whole world could return the other side's hand. The walk does not stop
// at a match, hence the check that keeps the first one. Returns null if there is none.
SceneObject* FindIn(SceneObject& root, const std::string& name) {
    SceneObject* found = nullptr;
    root.ForEachInTree([&](SceneObject& o) {
        if (!found && o.name == name) found = &o;
    });
    return found;
}

// The pointers are owned by the world and are looked up again for each test, as every test gets
// its own fixture.
class FighterTemplateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The loader parses first and builds only if that worked; either failure leaves its reason
        // in error.
        world->Scenes().Register("Arena", [this](World& w, StagedScene& staged, std::string& error) {
            Json doc;
            return ParseJsonText(kArena, "assets/scenes/Arena.json", doc, error) &&
                   BuildScene(w, world.Assets(), doc, "assets/scenes/Arena.json", staged, error);
        });
        // A fatal failure here keeps the test body from running, so the tests can use the pointers
        // without checking them. The first log line is printed as the likely cause.
        ASSERT_TRUE(world.LoadScene("Arena"))
            << (world.Log().Lines().empty() ? "" : world.Log().Lines()[0].text);
        player = world->FindObject("Player");
        enemy = world->FindObject("Enemy");
        ASSERT_TRUE(player && enemy);
        enemyHealth = enemy->GetComponent<HealthComponent>();
        counter = &world->CreateObject("Counter").AddComponent<HitCounter>();
        // Subscribed before the first step, so no hit can go by uncounted.
        counter->connection =
            enemy->GetComponent<Body>()->TakeHitHandler.Subscribe(counter, &HitCounter::OnHit);
        world.Step(kFrame);
    }
    // A press held for `seconds`, then released; the damage dealt within a second after.
    int32_t Throw(float seconds) {
        const int32_t before = enemyHealth->Health();
        world.PointerDown(540, 600);
        world.RunFor(seconds);
        world.PointerUp(540, 600);
        world.RunFor(1.0f);
        return before - enemyHealth->Health();
    }
    // Matches by prefix because the hit sound is picked at random: "play Hit" covers Hit1, Hit2
    // and Hit3.
    bool Heard(const std::string& prefix) {
        const auto& calls = world.Audio().Calls();
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& c) { return c.starts_with(prefix); });
    }

    TestWorld world;
    SceneObject* player = nullptr;
    SceneObject* enemy = nullptr;
    HealthComponent* enemyHealth = nullptr;
    HitCounter* counter = nullptr;
};

TEST_F(FighterTemplateTest, AFullChargeReachesTheOpponentAndHurtsATapDoesNot) {
    EXPECT_TRUE(world.Log().Lines().empty());
    // The first upgrade level, which gives the player's maximum health and, further down, the
    // force of the opponent's punch.
    const UpgradeLevel& row = player->GetComponent<Player>()->upgradeTable->Levels()[0];
    HealthComponent* yourHealth = player->GetComponent<HealthComponent>();
    EXPECT_EQ(yourHealth->Health(), row.MaxHealth);

    EXPECT_EQ(Throw(2 * kFrame), 0);  // a tap barely leaves the guard
    EXPECT_TRUE(counter->hits.empty());

    // Gives the fist more time to settle, so the charge starts from rest.
    world.RunFor(1.0f);
    const int32_t dealt = Throw(0.9f);
    // Exactly one hit, and the health lost equals the damage it announced: one throw must not
    // count twice as the fist passes through.
    ASSERT_EQ(counter->hits.size(), 1u);
    EXPECT_EQ(dealt, counter->hits[0]);
    EXPECT_GE(dealt, 5);
    EXPECT_LE(dealt, 60);
    EXPECT_TRUE(Heard("play Hit"));
    EXPECT_EQ(world->FindObject("HitEffect"), nullptr);  // played and removed itself

    // The opponent's copy answers on its own layers and tag.
    SceneObject* theirRight = FindIn(*enemy, "RightHand");
    ASSERT_NE(theirRight, nullptr);
    EXPECT_EQ(theirRight->tag, "EnemyFist");
    EXPECT_EQ(theirRight->GetComponent<SphereCollider>()->layer, 11);
    ShpereFist* answer = theirRight->GetComponent<ShpereFist>();
    // 54 frames of 1/60 s are 0.9 s, the same charge the player's throw had, but fed to the fist
    // directly since the opponent has no touch control here.
    for (int i = 0; i < 54; ++i) {
        answer->Pull(1.0f);
        world.Step(kFrame);
    }
    answer->Punch(row.PunchForce);
    world.RunFor(0.3f);
    const int32_t taken = row.MaxHealth - yourHealth->Health();
    // The limit of 10 is the arena's knockoutDmgLimit. Reaching it is what the checks below depend
    // on: stars appear and the punch button is switched off.
    EXPECT_GE(taken, 10);  // through the guard, still enough to knock the player out here
    SceneObject* stars = world->FindObject("Stars");
    ASSERT_NE(stars, nullptr);
    // Checked 0.3 s after the punch, well inside the knockout time of 1.5 s.
    EXPECT_FALSE(world->FindObject("PunchArea")->GetComponent<HandsButton>()->IsEnabled());
    const Vec3 starPosition = stars->Children()[0]->GetNode().WorldPosition();
    EXPECT_GT(starPosition.y, 2.2f);  // over the head
    world.RunFor(0.2f);
    EXPECT_GT(Distance(stars->Children()[0]->GetNode().WorldPosition(), starPosition), 0.1f);  // spinning
}

TEST_F(FighterTemplateTest, AHitEffectSparksInFrontOfTheStruckBodyAndGoes) {
    world.PointerDown(540, 600);
    world.RunFor(0.9f);
    world.PointerUp(540, 600);
    // Stops as soon as the hit lands, while the effect still exists; a fixed wait such as the one
    // in Throw would find it already gone.
    ASSERT_TRUE(world.RunUntil([&] { return !counter->hits.empty(); }, 1.0f));
    SceneObject* effect = world->FindObject("HitEffect");
    ASSERT_NE(effect, nullptr);
    // The opponent stands at z = 2.5 and the camera at -5.5, so a z below 2.05 is on the camera's
    // side.
    EXPECT_LT(effect->GetNode().WorldPosition().z, 2.5f - 0.45f);  // out of the body, towards the camera
    world.RunFor(0.7f);
    EXPECT_EQ(world->FindObject("HitEffect"), nullptr);
}

// Counts allocations only inside the two inner blocks. The press and the throw fall outside them,
// because starting a pull or spawning an effect may allocate; only the repeating frames must not.
TEST_F(FighterTemplateTest, HoldingAndSpringingFistsAllocateNothingFrameToFrame) {
    world.PointerDown(540, 600);
    // Lets the press take effect first. The 30 counted frames then end at frame 33, about 0.55 s
    // into the hold, with the button still down.
    world.Steps(3, kFrame);
    {
        test::AllocationCounter allocations;
        world.Steps(30, kFrame);  // pulling every frame, both fighters' springs and heads
        EXPECT_EQ(allocations.Count(), 0u);
    }
    world.PointerUp(540, 600);
    world.RunFor(1.5f);  // the throw, its hit and effect, and the way back
    {
        test::AllocationCounter allocations;
        world.Steps(30, kFrame);
        EXPECT_EQ(allocations.Count(), 0u);
    }
}

}  // namespace
}  // namespace ff
