#pragma once
// A walking level of bare bodies for the level's flow: the player (a
// kinematic capsule tagged "Player" walking at 4 units a second, its death
// bound to Lose) and two stations along +z, each an enemy with a disabled AI
// whose record pays 30 and 50, a point in front of it and a trigger volume
// just before that point. A score label, a coin tally and a bare result
// window complete it. Enemies die by TakeHit; no fists, no HUD.

#include <string>

#include "combat/HealthComponent.hpp"
#include "common/ProgressKeys.hpp"
#include "flow/LevelController.hpp"
#include "flow/WinWindow.hpp"
#include "platform/testing/TestWorld.hpp"
#include "support/SceneText.hpp"

namespace ff::test {

inline const char* const kWalkingLevelScene = R"({
  "settings": {"physics": {"gravity": [0, 0, 0]}},
  "objects": [
  {"name": "Player", "id": "player", "tag": "Player",
   "components": [{"type": "PhysicsBody", "isKinematic": true, "useGravity": false},
                  {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.45, "height": 1.7, "layer": 8},
                  {"type": "HealthComponent", "startHealth": 100, "deathEvent": [
                    {"target": "#level", "component": "LevelController", "call": "Lose"}]},
                  {"type": "Body"},
                  {"type": "Player", "body": "#player", "healthComponent": "#player",
                   "upgradeTable": "configs/UpgradeTable", "switchableComponents": ["#fightHud:TextLabel"]},
                  {"type": "Walking", "enabled": false, "speed": 4}]},
  {"name": "Point1", "id": "point1", "position": [0, 0, 3]},
  {"name": "Enemy1", "id": "enemy1", "position": [0, 0, 5.5],
   "components": [{"type": "HealthComponent", "startHealth": 100}, {"type": "Body"},
                  {"type": "ShpereAI", "enabled": false, "config": {"enemyName": "One", "reward": 30}}]},
  {"name": "Trigger1", "id": "trigger1", "position": [0, 1, 2.6],
   "components": [{"type": "BoxCollider", "size": [2, 2, 0.2], "isTrigger": true, "layer": 13},
                  {"type": "EnemyTrigger", "enemy": "#enemy1"}]},
  {"name": "Point2", "id": "point2", "position": [0, 0, 8]},
  {"name": "Enemy2", "id": "enemy2", "position": [0, 0, 10.5],
   "components": [{"type": "HealthComponent", "startHealth": 100}, {"type": "Body"},
                  {"type": "ShpereAI", "enabled": false, "config": {"enemyName": "Two", "reward": 50}}]},
  {"name": "Trigger2", "id": "trigger2", "position": [0, 1, 7.6],
   "components": [{"type": "BoxCollider", "size": [2, 2, 0.2], "isTrigger": true, "layer": 13},
                  {"type": "EnemyTrigger", "enemy": "#enemy2"}]},
  {"name": "Level", "id": "level", "components": [
    {"type": "LevelController", "player": "#player", "enemies": [
      {"EnemyObject": "#enemy1", "EnemyPoint": "#enemy1", "EnemyTrigger": "#trigger1", "PlayerPoint": "#point1"},
      {"EnemyObject": "#enemy2", "EnemyPoint": "#enemy2", "EnemyTrigger": "#trigger2", "PlayerPoint": "#point2"}]}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "FightHud", "id": "fightHud", "components": [{"type": "TextLabel", "text": "FIGHT"}]},
    {"name": "Score", "components": [{"type": "TextLabel", "text": "0"}, {"type": "ScoreView", "scoreMultiplier": 1}]},
    {"name": "CoinsLevel", "id": "coinsLevel", "components": [{"type": "TextLabel", "text": "-"}]},
    {"name": "CoinsAll", "id": "coinsAll", "components": [{"type": "TextLabel", "text": "-"}]},
    {"name": "Coins", "components": [
      {"type": "CoinsManager", "coinsLevelText": "#coinsLevel", "coinsAllText": "#coinsAll"}]},
    {"name": "Window", "id": "window", "active": false,
     "components": [{"type": "WinWindow", "winTitle": "#winTitle", "loseTitle": "#loseTitle"}],
     "children": [{"name": "WinTitle", "id": "winTitle", "active": false},
                  {"name": "LoseTitle", "id": "loseTitle", "active": false}]}]}
]})";

class WalkingLevel {
  public:
    // Loads the level (with `enemies` replaced when given) and runs one frame.
    bool Load(int32_t levelsComplete = 0, const char* enemies = nullptr) {
        world.Store().SetInt(ProgressKeys::LevelsComplete, levelsComplete);
        Json scene = Json::parse(kWalkingLevelScene);
        if (enemies) scene["objects"][7]["components"][0]["enemies"] = Json::parse(enemies);
        RegisterSceneText(world, "Walk", scene.dump());
        if (!world.LoadScene("Walk")) return false;
        level = world->FindFirst<LevelController>();
        window = world->FindFirst<WinWindow>(true);
        player = world->FindObject("Player");
        world.Step(kFrame);
        return true;
    }
    void Kill(const char* name) { world->FindObject(name)->GetComponent<HealthComponent>()->TakeHit(1000); }
    bool Shown() { return window->GetObject().ActiveSelf(); }
    int Infos(const std::string& text) {
        int n = 0;
        for (const LogLine& l : world.Log().Lines())
            n += l.level == LogLevel::Info && l.text == text;
        return n;
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    TestWorld world;
    LevelController* level = nullptr;
    WinWindow* window = nullptr;
    SceneObject* player = nullptr;
};

}  // namespace ff::test
