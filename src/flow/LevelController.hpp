#pragma once
// Runs a walking level: the scene stands still until StartLevel (bound to a
// start button), then the player walks by itself to the first station and
// fights there once it touches that enemy's trigger. Every enemy death adds
// the enemy's reward and sends the player on to the next station; after the
// last one the level is won. Lose (bound to the player's death) or the win,
// whichever comes first, ends the level in the result window, 1.5 or 2.5
// real seconds later, with the damage score of the scene's ScoreView and no
// time bonus. Start, loss and win are reported to the analytics kit with
// the level stored "LevelsComplete" + 1; a win stores that level.
//
// Start, loss and win are also raised as LevelEvents, for the coin tally.

#include <cstdint>
#include <vector>

#include "flow/Enemy.hpp"
#include "platform/scene/Component.hpp"
#include "platform/signal/Connection.hpp"

namespace ff {

class Player;
class Walking;
class WinWindow;

class LevelController : public Component {
  public:
    static void Describe(TypeBuilder<LevelController>& type);

    Ref<Player> player;
    Ref<WinWindow> winMessage;  // looked up in the scene when unset
    int32_t indx = 0;           // the next station to walk to

    const std::vector<Enemy>& Enemies() const { return enemies; }
    void SetEnemies(std::vector<Enemy> list) { enemies = std::move(list); }
    int32_t RewardForEnemies() const { return rewardForEnemies; }
    bool IsFinished() const { return isFinished; }

    void StartLevel();
    void Lose();

  protected:
    void WhenActive() override;

  private:
    void Win();
    void NextEnemy();
    void OnEnemyTrigger(SceneObject& obj);
    void OnEnemyDeath(SceneObject& obj);
    Sequence Losing();
    Sequence Winning();
    WinWindow* Window();
    int32_t DamageScore();
    int32_t Level();

    std::vector<Enemy> enemies;  // the stations in walking order
    Ref<Walking> walkingComponent;
    int32_t rewardForEnemies = 0;
    bool isFinished = false;
    Connection deathConnection;  // (re)made at each activation, so never doubled
    Connection triggerConnection;
};

}  // namespace ff
