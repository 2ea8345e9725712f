/*
 * Runs a walking level from its start to the result window. StartLevel resets the run and calls
 * NextEnemy, which directs the player to a station; a touched trigger stops the walk and starts
 * the fight, and an enemy's death adds its reward and calls NextEnemy again, until the stations
 * run out and Win follows. Win and Lose share isFinished, so the first of them decides, and both
 * leave the rest to a sequence that waits, freezes the game and shows the window.
 */
#include "flow/LevelController.hpp"

#include <string>

#include "ai/AIConfig.hpp"
#include "ai/ShpereAI.hpp"
#include "combat/Body.hpp"
#include "combat/HealthComponent.hpp"
#include "common/LevelEvents.hpp"
#include "common/ProgressKeys.hpp"
#include "flow/EnemyTrigger.hpp"
#include "flow/ScoreView.hpp"
#include "flow/WinWindow.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"
#include "player/Player.hpp"
#include "player/Walking.hpp"

namespace ff {

void LevelController::Describe(TypeBuilder<LevelController>& type) {
    type.Field("enemies", &LevelController::enemies);
    type.Field("player", &LevelController::player);
    type.Field("winMessage", &LevelController::winMessage);
    type.Field("indx", &LevelController::indx);
    type.Field("walkingComponent", &LevelController::walkingComponent);
    type.Field("rewardForEnemies", &LevelController::rewardForEnemies);
    type.Field("isFinished", &LevelController::isFinished);
    type.Operation("StartLevel", &LevelController::StartLevel);
    type.Operation("Lose", &LevelController::Lose);
}
FF_REGISTER_COMPONENT(LevelController)

void LevelController::WhenActive() {
    deathConnection =
        HealthComponent::DeathHandler.Subscribe(GetWorld(), this, &LevelController::OnEnemyDeath);
    triggerConnection =
        EnemyTrigger::TouchTriggerHandler.Subscribe(GetWorld(), this, &LevelController::OnEnemyTrigger);
    // Replaces any reference set in data; it becomes empty if the player has no Walking, which
    // later uses check for.
    if (player) walkingComponent = player->GetObject().GetComponent<Walking>();
    GetWorld().GetTime().SetTimeScale(0.0f);  // waits for StartLevel
}

// The number of the level being played: with none completed it is 1. A loss leaves the stored
// count alone, so the next try has the same number.
int32_t LevelController::Level() {
    return GetWorld().GetStore().GetInt(ProgressKeys::LevelsComplete) + 1;
}

void LevelController::StartLevel() {
    const int32_t level = Level();
    GetWorld().GetAnalytics().LevelStarted(level);
    GetLog().Info("LevelStarted event, " + std::to_string(level));
    rewardForEnemies = 0;
    if (player) player->ResetGame();
    GetWorld().GetTime().SetTimeScale(1.0f);
    // Has to be zero before NextEnemy runs, which takes its station from here.
    indx = 0;
    if (LevelEvents::LevelStartedHandler.HasSubscribers(GetWorld()))
        LevelEvents::LevelStartedHandler.Raise(GetWorld(), GetNode());
    NextEnemy();
}

// indx is the station to visit next. With two stations, the start uses 0 and leaves 1, the first
// death uses 1 and leaves 2, and the second death finds 2 and wins. An empty list wins at once.
void LevelController::NextEnemy() {
    // indx can be set from data, so a negative value is caught before the cast would turn it into
    // a huge index.
    if (indx < 0 || static_cast<size_t>(indx) >= enemies.size()) {
        Win();
        return;
    }
    if (player) player->EndFight();
    if (const Ref<SceneObject>& point = enemies[static_cast<size_t>(indx)].PlayerPoint; point && player) {
        if (Body* body = player->GetObject().GetComponent<Body>()) body->SetPoint(point->GetNode());
        if (walkingComponent) walkingComponent->SetNextPoint(point->GetNode());
    }
    // Advances even when the station has no PlayerPoint; the player then keeps the earlier target.
    indx += 1;
}

void LevelController::OnEnemyTrigger(SceneObject&) {
    if (walkingComponent) walkingComponent->SetEnabled(false);
    if (player) player->StartFight();
}

// The signal also reports deaths of objects that are no enemies; having a ShpereAI is what marks
// an enemy here. One without a config adds no reward but still moves the level on.
void LevelController::OnEnemyDeath(SceneObject& obj) {
    const ShpereAI* ai = obj.GetComponent<ShpereAI>();
    if (!ai) return;  // the player's death goes through Lose
    if (ai->Config()) rewardForEnemies += ai->Config()->Reward();
    NextEnemy();
}

void LevelController::Lose() {
    if (isFinished) return;
    isFinished = true;
    StartSequence(Losing());
}

void LevelController::Win() {
    if (isFinished) return;
    isFinished = true;
    StartSequence(Winning());
}

WinWindow* LevelController::Window() {
    // Searched for only while the reference is empty, then kept for later calls.
    if (!winMessage) winMessage = GetWorld().FindFirst<WinWindow>(true);  // the window starts hidden
    return winMessage.Get();
}

int32_t LevelController::DamageScore() {
    const ScoreView* view = GetWorld().FindFirst<ScoreView>(true);
    return view ? view->Score() : 0;
}

Sequence LevelController::Losing() {
    // Counted in real time, so the wait ends whatever the time scale; the game is frozen only
    // afterwards.
    co_await WaitRealSeconds(1.5f);
    GetWorld().GetTime().SetTimeScale(0.0f);
    WinWindow* window = Window();
    const int32_t level = Level();
    GetWorld().GetAnalytics().LevelFailed(level);
    GetLog().Info("LevelFailed event, " + std::to_string(level));
    if (LevelEvents::LevelFailedHandler.HasSubscribers(GetWorld()))
        LevelEvents::LevelFailedHandler.Raise(GetWorld());
    if (window) window->ShowWindow(false, 0, DamageScore(), 0);
}

Sequence LevelController::Winning() {
    co_await WaitRealSeconds(2.5f);
    GetWorld().GetTime().SetTimeScale(0.0f);
    // Shown before the store is written, so during this call the store still holds the old count.
    if (WinWindow* window = Window()) window->ShowWindow(true, rewardForEnemies, DamageScore(), 0);
    // Read before the store changes, since Level() depends on the stored count. With 4 completed
    // this is 5, and 5 is stored; a read after that would give 6 and report the wrong level.
    const int32_t level = Level();
    GetWorld().GetStore().SetInt(ProgressKeys::LevelsComplete, level);
    GetWorld().GetAnalytics().LevelComplete(level);
    GetLog().Info("LevelComplete event, " + std::to_string(level));
    if (LevelEvents::LevelFinishedHandler.HasSubscribers(GetWorld()))
        LevelEvents::LevelFinishedHandler.Raise(GetWorld());
}

}  // namespace ff
