/*
 * Writes the fight as scene JSON, adjusts it from an ArenaSetup and loads it through the world's
 * scene registry. Fields given by a test are laid over CalmConfig(), both for the first record and
 * for one made later by MakeConfig. AiArena owns the world and looks its parts up once after
 * loading; those pointers stay null when loading fails, so a test checks loaded before it uses the
 * fighters, the fists or Charging().
 */
#pragma once
// Two copies of the fighter template in the real physics world: the
// player's fighter facing +z and an AI opponent facing it (−z), with an
// AIConfig written inline. Without a HUD: the opponent is driven by its AI
// only and the player stands still unless a test moves it. The default
// record is calm: its tempo is so slow that no punch is charged for minutes.

#include <string>

#include "ai/AIConfig.hpp"
#include "ai/ShpereAI.hpp"
#include "combat/Body.hpp"
#include "combat/HealthComponent.hpp"
#include "combat/ShpereFist.hpp"
#include "platform/data/Json.hpp"
#include "platform/data/LoadContext.hpp"
#include "platform/data/SceneFiles.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/testing/TestWorld.hpp"
#include "player/Player.hpp"

namespace ff::test {

// The default places in ArenaSetup are 2.5 apart, which lies between minDistance 2 and maxDistance
// 3 here.
inline Json CalmConfig() {
    return Json::parse(R"({"enemyName": "Calm", "reward": 10, "pullForce": 1, "punchForce": 900,
        "movingSpeed": 1, "movingSpeedZ": 1, "startHealth": 100, "dmgMultiplier": 1, "attackSpeed": 0.001,
        "minPull": 0.5, "maxPull": 0.5, "knockoutDmgLimit": 20, "knockoutTime": 1, "minDistance": 2,
        "maxDistance": 3})");
}

struct ArenaSetup {
    Vec3 playerAt{0, 0, 0};
    Vec3 enemyAt{0, 0, 2.5f};
    Json config = Json::object();          // fields over CalmConfig()
    Json extraComponents = Json::array();  // more components on the opponent's root
    bool aiEnabled = true;
    uint32_t seed = 1;
};

inline Json Position(Vec3 p) {
    return Json::array({p.x, p.y, p.z});
}

// The overrides put the opponent's capsule on layer 10 and its fists on 11. The ignore list pairs
// 10 with 11, so its fists pass through its own body; 9 with 10 is not listed and still collides.
inline Json ArenaScene(const ArenaSetup& s) {
    Json scene = Json::parse(R"({
      "settings": {"physics": {"gravity": [0, -9.81, 0],
        "ignore": [[8, 8], [8, 9], [8, 10], [9, 9], [10, 10], [10, 11], [11, 11]], "isolated": [15]}},
      "objects": [
        {"name": "MainCamera", "tag": "MainCamera", "position": [0, 7.2, -4.2], "rotation": [50, 0, 0],
         "components": [{"type": "Camera"}]},
        {"template": "templates/Fighter", "id": "player", "name": "Player",
         "components": [{"type": "Player", "knockoutDmgLimit": 1000, "knockoutTime": 1,
                         "healthComponent": "#player", "upgradeTable": "configs/UpgradeTable", "body": "#player",
                         "leftHand": "#player.leftFist", "rightHand": "#player.rightFist"}]},
        {"template": "templates/Fighter", "id": "enemy", "name": "Enemy", "tag": "Enemy", "rotation": [0, 180, 0],
         "overrides": {"rightFist": {"tag": "EnemyFist"}, "leftFist": {"tag": "EnemyFist"},
                       "root:CapsuleCollider": {"layer": 10}, "rightFist:SphereCollider": {"layer": 11},
                       "leftFist:SphereCollider": {"layer": 11}, "root:Body": {"enemyFistTag": "PlayerFist"}},
         "components": [
           {"type": "Skin", "rightHand": "#enemy.rightFist", "leftHand": "#enemy.leftFist", "head": "#enemy.head"},
           {"type": "ShpereAI", "body": "#enemy", "rightHand": "#enemy.rightFist", "leftHand": "#enemy.leftFist",
            "starsTemplate": "templates/Stars", "skin": "#enemy"}]}
      ]})");
    // Picked by index: object 0 is the camera, 1 the player, 2 the opponent, whose component 0 is
    // Skin and 1 ShpereAI. Reordering the text above means changing these numbers too.
    Json& player = scene["objects"][1];
    Json& enemy = scene["objects"][2];
    player["position"] = Position(s.playerAt);
    enemy["position"] = Position(s.enemyAt);
    Json config = CalmConfig();
    // Replaces whole top-level fields and adds new ones: {"reward": 50} changes the reward and
    // leaves punchForce at 900.
    config.update(s.config);
    Json& ai = enemy["components"][1];
    ai["config"] = config;
    ai["enabled"] = s.aiEnabled;
    // Appending keeps ShpereAI at index 1. Growing the array can move its elements, so the ai
    // reference must not be used from here on.
    for (const Json& c : s.extraComponents)
        enemy["components"].push_back(c);
    return scene;
}

// A record made from JSON fields over CalmConfig(), for SetLevel.
inline std::shared_ptr<const AIConfig> MakeConfig(TestWorld& world, const Json& fields) {
    Json config = CalmConfig();
    config.update(fields);
    LoadContext ctx(&world.GetWorld(), &world.Assets(), "test config");
    // The loader is looked up by AIConfig, which is what makes the static cast below valid.
    auto made = TypeRegistry::Instance().Of<AIConfig>()->loadAsset(config, ctx);
    return std::static_pointer_cast<const AIConfig>(made);
}

class AiArena {
  public:
    explicit AiArena(const ArenaSetup& setup) : world(TestWorld::Options{setup.seed}) {
        const Json scene = ArenaScene(setup);
        // The builder holds its own copy of scene, since the local one ends with the constructor,
        // but it also holds this, so the arena must stay at one address.
        world->Scenes().Register("AiArena", [this, scene](World& w, StagedScene& staged, std::string& error) {
            return BuildScene(w, world.Assets(), scene, "ai-arena.json", staged, error);
        });
        loaded = world.LoadScene("AiArena");
        if (!loaded) return;
        player = world->FindObject("Player");
        enemy = world->FindObject("Enemy");
        ai = enemy->GetComponent<ShpereAI>();
        body = enemy->GetComponent<Body>();
        health = enemy->GetComponent<HealthComponent>();
        right = FistNamed("RightHand");
        left = FistNamed("LeftHand");
    }

    std::string FirstLogLine() const {
        return world.Log().Lines().empty() ? "" : world.Log().Lines()[0].text;
    }
    // Searches the opponent's tree only, because the player is built from the same template. A
    // matching name without a ShpereFist does not end the search; null means none was found.
    ShpereFist* FistNamed(const std::string& name) {
        ShpereFist* found = nullptr;
        enemy->ForEachInTree([&](SceneObject& o) {
            if (!found && o.name == name) found = o.GetComponent<ShpereFist>();
        });
        return found;
    }
    SceneObject* Named(SceneObject& root, const std::string& name) {
        SceneObject* found = nullptr;
        root.ForEachInTree([&](SceneObject& o) {
            if (!found && o.name == name) found = &o;
        });
        return found;
    }
    // The opponent's fist that is being charged (progress above 0), if any.
    ShpereFist* Charging() const {
        // The right fist is asked first, so it is the answer when both are charging.
        if (right->ForceChargeProgress() > 0.0f) return right;
        if (left->ForceChargeProgress() > 0.0f) return left;
        return nullptr;
    }
    Vec3 EnemyAt() const { return enemy->GetNode().WorldPosition(); }

    mutable TestWorld world;
    bool loaded = false;
    SceneObject* player = nullptr;
    SceneObject* enemy = nullptr;
    ShpereAI* ai = nullptr;
    Body* body = nullptr;
    HealthComponent* health = nullptr;
    ShpereFist* right = nullptr;
    ShpereFist* left = nullptr;
};

}  // namespace ff::test
