#pragma once
// The score of a walking level on the label of its own object: damage dealt
// to the current enemy (handed over by Initialize) times scoreMultiplier,
// truncated per hit, plus the value of every collected coin. It counts for
// the life of the scene; switching enemies keeps the total.

#include <cstdint>

#include "common/IInitializable.hpp"
#include "platform/scene/Component.hpp"
#include "platform/signal/Connection.hpp"

namespace ff {

class Body;
class TextLabel;

class ScoreView : public Component, public IInitializable {
  public:
    static void Describe(TypeBuilder<ScoreView>& type);

    float scoreMultiplier = 0.0f;  // score points per point of damage

    int32_t Score() const { return score; }
    // Shows the value on the label first, then keeps it.
    void SetScore(int32_t value);
    void Add(int32_t value);
    void Initialize(SceneObject& obj) override;

    const Ref<Body>& CurrentEnemy() const { return currentEnemy; }

  protected:
    void BeforeFirstFrame() override;

  private:
    void OnEnemyTakeHit(Body& body, int32_t dmg, Vec3 point);

    Ref<TextLabel> scoreTextField;
    Ref<Body> currentEnemy;
    int32_t score = 0;
    Connection coinConnection;
    Connection enemyConnection;  // moves to each new enemy
};

}  // namespace ff
