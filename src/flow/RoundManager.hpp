#pragma once
// Runs a round scene: one round against one opponent. The scene stands still
// until a round starts; while the tutorial is not done the tutorial round is
// chosen, otherwise StartGame (bound to a button) starts a 30-second round at
// the stored level. Damage dealt to the opponent handed over by Initialize
// scores; Win and Lose (bound to the fighters' deaths) end the round, show
// the result window, freeze time, and a win advances and saves the level.
// The next round is a fresh scene: the result window leaves through the
// loader scene.

#include <cstdint>
#include <memory>
#include <vector>

#include "common/IInitializable.hpp"
#include "platform/scene/NodeRef.hpp"
#include "platform/signal/Connection.hpp"

namespace ff {

class AIConfig;
class Body;
class MoneyView;
class Player;
class ShpereAI;
class SmoothStepCamera;
class TextLabel;
class Timer;
class WinWindow;

class RoundManager : public Component, public IInitializable {
  public:
    static void Describe(TypeBuilder<RoundManager>& type);

    float scoreMultiplier = 0.0f;   // score points per point of damage
    Ref<SceneObject> winMessage;    // carries the WinWindow, for both results
    Ref<SceneObject> loseMessage;   // kept for the scene; nothing reads it
    Ref<SceneObject> finishScreen;  // kept for the scene; nothing reads it
    Ref<ShpereAI> enemy;
    Ref<Player> player;
    std::vector<std::shared_ptr<const AIConfig>> configs;  // name and reward per level; never empty
    std::shared_ptr<const AIConfig> tutorialConfig;
    Ref<MoneyView> moneyView;  // the shop's money display; nothing calls it
    Ref<TextLabel> scoreTextField;
    Ref<TextLabel> enemyNameText;
    Ref<Timer> timer;
    Ref<SmoothStepCamera> smoothStepCamera;  // may be unset
    NodeRef cameraPoint;
    std::vector<NodeRef> playerPoints;  // walked to from the front, removed as used

    // Every write wraps into the configurations (a negative level too: -1 is the last).
    int32_t CurrentLevel() const { return currentLevel; }
    void SetCurrentLevel(int32_t value);
    int32_t Money() const { return money; }
    void SetMoney(int32_t value) { money = value; }
    // Writing shows the score on its label first.
    int32_t Score() const { return score; }
    void SetScore(int32_t value);
    bool IsRound() const { return isRound; }

    void StartGame();
    void SelectEnemy(int32_t level);  // a normal round; the level has no effect
    void NextLevel();
    void SelectTutorial();
    void TutorialWin();
    void Win();
    void Lose();
    void SetNextPlayerPoint();
    void Initialize(SceneObject& obj) override;

  protected:
    void WhenActive() override;
    void BeforeFirstFrame() override;
    void EveryFrame() override;

  private:
    Sequence StartUp();
    Sequence Winning();
    Sequence Losing();
    Sequence PauseBeforeLoadGameScene();
    void OnEnemyTakeHit(Body& body, int32_t dmg, Vec3 point);
    void OnWinWindowClosed();
    WinWindow* Window() const;
    const AIConfig* LevelConfig() const;
    int32_t TimeLeft() const;
    void ShowEnemyName(const AIConfig* config);
    void SetTimeScale(float scale);

    int32_t currentLevel = 0;
    int32_t money = 0;
    int32_t score = 0;
    bool isRound = false;
    Connection windowConnection;
    ConnectionList enemyConnections;  // an earlier opponent's subscription stays
};

}  // namespace ff
