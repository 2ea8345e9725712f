// Two copies of the fighter template in a headless world: what a frame of
// fighting costs, and what the shipped numbers deal (a full charge and a tap
// from the player's row-0 upgrades at an opponent 2.5 away).
//   bench-fighters [seconds of fighting]
// Lines: frame_us (mean), frame_us_max, full_charge_damage, tap_damage, hits.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "combat/Body.hpp"
#include "combat/HealthComponent.hpp"
#include "platform/data/SceneFiles.hpp"
#include "platform/testing/TestWorld.hpp"

namespace ff {
namespace {

using Clock = std::chrono::steady_clock;

// Of the pairs among layers 8 to 11, the ignore list leaves only 8-11, 9-10 and 9-11 colliding, so
// the enemy's capsule on 10 does not meet its own fists on 11. The overrides also swap the fist
// tags, so that the enemy's Body looks for "PlayerFist". PunchArea is anchored to the whole
// canvas, which is why a press at (540, 600) lands on it.
const char* const kArena = R"({
  "settings": {"physics": {"ignore": [[8, 9], [10, 11], [8, 10], [9, 9], [11, 11], [8, 8], [10, 10],
    [15, 0], [15, 8], [15, 9], [15, 10], [15, 11], [15, 12], [15, 15]]}},
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 4.5, -5.5], "rotation": [28, 0, 0],
     "components": [{"type": "Camera"}]},
    {"template": "templates/Fighter", "id": "player", "name": "Player",
     "components": [{"type": "Player", "knockoutDmgLimit": 1000, "healthComponent": "#player",
                     "upgradeTable": "configs/UpgradeTable", "body": "#player", "leftHand": "#player.leftFist",
                     "rightHand": "#player.rightFist", "handsButton": "#punch"}]},
    {"template": "templates/Fighter", "id": "enemy", "name": "Enemy", "position": [0.7, 0, 2.5], "rotation": [0, 180, 0],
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

// A component so that it can live in the world and subscribe to the enemy's hit signal; it ignores
// the arguments and only counts.
class HitCount : public Component {
  public:
    int hits = 0;
    void OnHit(Body&, int32_t, Vec3) { ++hits; }
    Connection connection;
};

// One world with both fighters. Load must succeed before Throw or any use of the pointers, which
// are null until then and refer to objects the world holds.
struct Arena {
    TestWorld world;
    HealthComponent* enemyHealth = nullptr;
    HitCount* counter = nullptr;

    bool Load() {
        // The builder keeps `this`, so an Arena has to stay where it was created once it is
        // loaded.
        world->Scenes().Register("Arena", [this](World& w, StagedScene& staged, std::string& error) {
            Json doc;
            return ParseJsonText(kArena, "Arena", doc, error) &&
                   BuildScene(w, world.Assets(), doc, "Arena", staged, error);
        });
        if (!world.LoadScene("Arena")) return false;
        SceneObject* enemy = world->FindObject("Enemy");
        enemyHealth = enemy->GetComponent<HealthComponent>();
        // Far more health than the throws are meant to use up, so the enemy stays standing and
        // damage can be read as a plain difference.
        enemyHealth->SetStartHealth(1000000);
        counter = &world->CreateObject("Count").AddComponent<HitCount>();
        counter->connection =
            enemy->GetComponent<Body>()->TakeHitHandler.Subscribe(counter, &HitCount::OnHit);
        world.Step(1.0f / 60.0f);
        return true;
    }
    // Returns the health the enemy loses between the press and one second after the release:
    // 1000000 falling to 999960 gives 40, a miss gives 0. The second of waiting gives the fist
    // time to land before the health is read.
    int32_t Throw(float holdSeconds) {
        const int32_t before = enemyHealth->Health();
        world.PointerDown(540, 600);
        world.RunFor(holdSeconds);
        world.PointerUp(540, 600);
        world.RunFor(1.0f);
        return before - enemyHealth->Health();
    }
};

int Run(float seconds) {
    // The damage throws get an arena of their own, so they add nothing to the hit count or the
    // frame times of the measured fight.
    Arena tuning;
    if (!tuning.Load()) return 1;
    const int32_t tap = tuning.Throw(2.0f / 60.0f);
    // The same 0.9 s hold as in the fight below, where 54 frames at 60 a second separate press and
    // release.
    const int32_t full = tuning.Throw(0.9f);

    Arena fight;
    if (!fight.Load()) return 1;
    // Simulated seconds, not wall time: 60 gives 3600 steps, which is 30 throw cycles.
    const int frames = static_cast<int>(seconds * 60.0f);
    double total = 0.0, worst = 0.0;
    for (int i = 0; i < frames; ++i) {
        // A throw cycle of two seconds: press, hold 0.9 s, release.
        const int phase = i % 120;
        if (phase == 0) fight.world.PointerDown(540, 600);
        if (phase == 54) fight.world.PointerUp(540, 600);
        // The clock starts after the pointer calls, so only the world's step is timed.
        const auto start = Clock::now();
        fight.world.Step(1.0f / 60.0f);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        total += us;
        worst = std::max(worst, us);
    }
    std::printf("frames: %d\n", frames);
    std::printf("frame_us: %.2f\n", total / frames);
    std::printf("frame_us_max: %.2f\n", worst);
    std::printf("hits: %d\n", fight.counter->hits);
    std::printf("full_charge_damage: %d\n", full);
    std::printf("tap_damage: %d\n", tap);
    return 0;
}

}  // namespace
}  // namespace ff

int main(int argc, char** argv) {
    return ff::Run(argc > 1 ? static_cast<float>(std::atof(argv[1])) : 60.0f);
}
