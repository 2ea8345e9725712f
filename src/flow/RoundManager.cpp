/*
 * Drives a round through the flag isRound and the time scale. StartUp picks the tutorial or labels
 * the stored level's opponent; SelectTutorial and SelectEnemy then set the time scale to 1 and
 * raise the flag, without which hits do not score and Win and Lose do nothing. Initialize must
 * have handed over the opponent for its hits to reach OnEnemyTakeHit. The endings run as sequences
 * on real time, because they freeze the scene and must still go on. Tutorial and level progress
 * pass to the next scene through the ProgressStore.
 */
#include "flow/RoundManager.hpp"

#include <string>

#include "ai/AIConfig.hpp"
#include "ai/ShpereAI.hpp"
#include "combat/Body.hpp"
#include "common/ProgressKeys.hpp"
#include "economy/MoneyView.hpp"
#include "flow/Timer.hpp"
#include "flow/WinWindow.hpp"
#include "platform/core/MathHelpers.hpp"
#include "platform/core/Saturating.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/Widgets.hpp"
#include "player/Player.hpp"
#include "player/Walking.hpp"
#include "presentation/SmoothStepCamera.hpp"

namespace ff {

namespace {
constexpr int32_t kRoundSeconds = 30;
constexpr int32_t kCheatMoney = 5000;
}  // namespace

void RoundManager::Describe(TypeBuilder<RoundManager>& type) {
    type.Field("scoreMultiplier", &RoundManager::scoreMultiplier);
    type.Field("winMessage", &RoundManager::winMessage);
    type.Field("loseMessage", &RoundManager::loseMessage);
    type.Field("finishScreen", &RoundManager::finishScreen);
    type.Field("enemy", &RoundManager::enemy);
    type.Field("player", &RoundManager::player);
    type.Field("configs", &RoundManager::configs);
    type.Field("tutorialConfig", &RoundManager::tutorialConfig);
    type.Field("moneyView", &RoundManager::moneyView);
    type.Field("scoreTextField", &RoundManager::scoreTextField);
    type.Field("enemyNameText", &RoundManager::enemyNameText);
    type.Field("timer", &RoundManager::timer);
    type.Field("smoothStepCamera", &RoundManager::smoothStepCamera);
    type.Field("cameraPoint", &RoundManager::cameraPoint);
    type.Field("playerPoints", &RoundManager::playerPoints);
    type.ReadOnly("currentLevel", &RoundManager::CurrentLevel);
    type.ReadOnly("money", &RoundManager::Money);
    type.ReadOnly("score", &RoundManager::Score);
    type.ReadOnly("isRound", &RoundManager::IsRound);
    type.Operation("StartGame", &RoundManager::StartGame);
    type.Operation("SelectEnemy", &RoundManager::SelectEnemy);
    type.Operation("NextLevel", &RoundManager::NextLevel);
    type.Operation("SelectTutorial", &RoundManager::SelectTutorial);
    type.Operation("TutorialWin", &RoundManager::TutorialWin);
    type.Operation("Win", &RoundManager::Win);
    type.Operation("Lose", &RoundManager::Lose);
    type.Operation("SetNextPlayerPoint", &RoundManager::SetNextPlayerPoint);
    type.Operation("Initialize", &RoundManager::Initialize);
    type.Validate([](const RoundManager& r) -> std::string {
        return r.configs.empty() ? "\"configs\" is empty; it needs a configuration for each level" : "";
    });
}
FF_REGISTER_COMPONENT(RoundManager)

void RoundManager::SetCurrentLevel(int32_t value) {
    // With 4 configurations, 4 becomes 0 and -1 becomes 3. An empty list gives level 0, for which
    // LevelConfig returns null.
    currentLevel = configs.empty() ? 0 : WrapIndex(value, static_cast<int32_t>(configs.size()));
}

void RoundManager::SetScore(int32_t value) {
    if (scoreTextField) scoreTextField->text = std::to_string(value);
    score = value;
}

const AIConfig* RoundManager::LevelConfig() const {
    // `configs` is a public field and may shrink after the level was set, so the index is checked
    // again. An unset entry also yields null; callers must test the result.
    if (currentLevel < 0 || static_cast<size_t>(currentLevel) >= configs.size()) return nullptr;
    return configs[static_cast<size_t>(currentLevel)].get();
}

WinWindow* RoundManager::Window() const {
    return winMessage ? winMessage->GetComponent<WinWindow>() : nullptr;
}

int32_t RoundManager::TimeLeft() const {
    return timer ? timer->GetTime() : 0;
}

void RoundManager::ShowEnemyName(const AIConfig* config) {
    if (enemyNameText && config) enemyNameText->text = config->EnemyName();
}

void RoundManager::SetTimeScale(float scale) {
    GetWorld().GetTime().SetTimeScale(scale);
}

void RoundManager::WhenActive() {
    SetTimeScale(0.0f);  // the scene stands still until a round starts
    // Read once per activation. The debug key in EveryFrame adds to the store only, so this copy
    // does not follow it.
    money = GetWorld().GetStore().GetInt(ProgressKeys::Money);
}

void RoundManager::BeforeFirstFrame() {
    StartSequence(StartUp());
}

Sequence RoundManager::StartUp() {
    // Two frames, so every other component of the scene has had its first frame.
    co_await NextFrame();
    co_await NextFrame();
    if (WinWindow* window = Window())
        windowConnection = window->WindowClosedHandler.Subscribe(this, &RoundManager::OnWinWindowClosed);
    ProgressStore& store = GetWorld().GetStore();
    // Any stored value but 1, the missing one of a fresh store included, counts as not done if it
    // reads as 0.
    const bool tutorial = store.GetInt(ProgressKeys::Tutorial) != 1;
    if (tutorial) SelectTutorial();
    // Set in the tutorial too, so CurrentLevel and the level number in a death event follow the
    // stored progress.
    SetCurrentLevel(store.GetInt(ProgressKeys::LevelsComplete));
    // The tutorial round keeps its partner's name: the label names whom the player fights.
    if (!tutorial) ShowEnemyName(LevelConfig());
    SetNextPlayerPoint();
}

void RoundManager::EveryFrame() {
    // A debug key, only in runs that ask for cheats: the labels of this scene are not refreshed.
    if (GetWorld().CheatsEnabled() && GetWorld().GetKeyboard().WentDown(Key::F)) {
        ProgressStore& store = GetWorld().GetStore();
        // The sum stops at the integer limit instead of overflowing.
        store.SetInt(ProgressKeys::Money, SaturatingAdd(store.GetInt(ProgressKeys::Money), kCheatMoney));
    }
}

void RoundManager::StartGame() {
    ProgressStore& store = GetWorld().GetStore();
    // Tested again on each start, so a button press before the tutorial is won restarts the
    // tutorial round and leaves the camera where it is.
    if (store.GetInt(ProgressKeys::Tutorial) != 1) {
        SelectTutorial();
        return;
    }
    SetCurrentLevel(store.GetInt(ProgressKeys::LevelsComplete));
    SelectEnemy(currentLevel);
    if (smoothStepCamera) smoothStepCamera->SetNewCameraTransform(cameraPoint.Get());
}

void RoundManager::SelectEnemy(int32_t) {
    SetScore(0);
    if (player) player->ResetGame();
    SetTimeScale(1.0f);
    if (timer) timer->StartTimer(kRoundSeconds);
    // Raised last, after the score is back at 0: hits are ignored while the flag is down.
    isRound = true;
}

void RoundManager::NextLevel() {
    SelectEnemy(currentLevel);
}

void RoundManager::OnWinWindowClosed() {
    SelectEnemy(currentLevel);
}

// Can run twice in one scene, from StartUp and again from StartGame, so it enables both fighters
// and puts them back at their positions each time. Every reference may be unset; the steps for
// that one are then skipped.
void RoundManager::SelectTutorial() {
    GetLog().Error("SelectTutorial");
    SetScore(0);
    Body* enemyBody = enemy ? enemy->GetObject().GetComponent<Body>() : nullptr;
    if (enemyBody) enemyBody->SetEnabled(true);
    if (enemy) enemy->SetEnabled(true);
    if (player) player->SetEnabled(true);
    if (player) {
        player->ResetGame();
        if (Body* playerBody = player->GetObject().GetComponent<Body>()) {
            playerBody->ResetPosition();
            playerBody->SetEnabled(true);
        }
    }
    // Only the tutorial hands its configuration to the opponent. In a normal round `configs`
    // supplies just the name and the reward.
    if (enemy) enemy->SetLevel(tutorialConfig);
    if (enemyBody) {
        enemyBody->ResetPosition();
        enemyBody->SetAlive();
    }
    ShowEnemyName(tutorialConfig.get());
    SetTimeScale(1.0f);
    if (timer) timer->GetObject().SetActive(false);  // no countdown in the tutorial
    isRound = true;
}

void RoundManager::TutorialWin() {
    // Stored before the wait, so the scene loaded afterwards finds the tutorial done. The level
    // progress is left alone.
    GetWorld().GetStore().SetInt(ProgressKeys::Tutorial, 1);
    StartSequence(PauseBeforeLoadGameScene());
}

Sequence RoundManager::PauseBeforeLoadGameScene() {
    // The scene moves on for half a second, then stands frozen for two more before the load, 2.5
    // real seconds in all.
    co_await WaitRealSeconds(0.5f);
    SetTimeScale(0.0f);
    co_await WaitRealSeconds(2.0f);
    GetWorld().LoadScene("SimpleScene");
}

void RoundManager::OnEnemyTakeHit(Body&, int32_t dmg, Vec3) {
    if (!isRound) return;
    // With a multiplier of 2.5, a hit of 4 adds 10, so a score of 40 becomes 50. Both the
    // conversion and the sum saturate.
    SetScore(SaturatingAdd(score, SaturatingInt(scoreMultiplier * static_cast<float>(dmg))));
}

void RoundManager::Win() {
    // isRound is cleared only when a Winning resumes: two wins in the wait both act.
    if (isRound) StartSequence(Winning());
}

Sequence RoundManager::Winning() {
    // Hits that land during this wait still score, since isRound stays set until it is over; the
    // score and the time left are read only afterwards.
    co_await WaitRealSeconds(1.5f);
    SetTimeScale(0.0f);
    isRound = false;
    // Taken before the level moves on, so the reward is that of the level just won.
    const AIConfig* config = LevelConfig();
    if (WinWindow* window = Window())
        window->ShowWindow(true, config ? config->Reward() : 0, score, TimeLeft());
    SetCurrentLevel(currentLevel + 1);
    // The wrapped level is what gets stored: a win at level 3 of 4 configurations saves 0.
    // Analytics and the log receive this new value too, not the level won.
    GetWorld().GetStore().SetInt(ProgressKeys::LevelsComplete, currentLevel);
    GetWorld().GetAnalytics().LevelComplete(currentLevel);
    GetLog().Info("LevelComplete event, " + std::to_string(currentLevel));
}

void RoundManager::Lose() {
    if (!isRound) return;
    // Counted from 1 for the report: level 0 is sent as "1".
    const std::string levelNum = std::to_string(currentLevel + 1);
    if (!GetWorld().GetAnalytics().CustomEvent("Death", {{"LevelNum", levelNum}}))
        GetLog().Error("Cant log death event");
    GetLog().Info("Death event: Death: LevelNum  " + levelNum);
    StartSequence(Losing());
}

Sequence RoundManager::Losing() {
    // Unlike after a win, the window comes up at once, with no reward, while the scene moves on
    // behind it for half a second before it freezes.
    if (WinWindow* window = Window()) window->ShowWindow(false, 0, score, TimeLeft());
    co_await WaitRealSeconds(0.5f);
    SetTimeScale(0.0f);
    co_await WaitRealSeconds(1.0f);
}

void RoundManager::SetNextPlayerPoint() {
    if (playerPoints.empty()) return;
    if (player && playerPoints.front())
        if (auto* walking = player->GetObject().GetComponent<Walking>())
            walking->SetNextPoint(*playerPoints.front());
    // The front point is used up even when it is unset or the player has no Walking, so each call
    // moves the list on by one.
    playerPoints.erase(playerPoints.begin());
}

// Replaces the opponent that SelectTutorial acts on and lets its hits score. OnEnemyTakeHit does
// not look at which body was hit, so a subscribed earlier opponent scores as well.
void RoundManager::Initialize(SceneObject& obj) {
    enemy = obj.GetComponent<ShpereAI>();
    if (Body* body = obj.GetComponent<Body>())
        enemyConnections.Add(body->TakeHitHandler.Subscribe(this, &RoundManager::OnEnemyTakeHit));
}

}  // namespace ff
