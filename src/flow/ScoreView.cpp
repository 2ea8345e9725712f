/*
 * Feeds one running total from two signals: collected coins arrive through Add, and hits on the
 * current enemy through OnEnemyTakeHit. Both end in SetScore, which updates the label and the
 * total together. The coin subscription is made once, before the first frame, while Initialize
 * replaces the enemy subscription.
 */
#include "flow/ScoreView.hpp"

#include <string>

#include "combat/Body.hpp"
#include "economy/Coin.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

void ScoreView::Describe(TypeBuilder<ScoreView>& type) {
    type.Field("scoreMultiplier", &ScoreView::scoreMultiplier);
    type.Field("scoreTextField", &ScoreView::scoreTextField);
    type.Field("currentEnemy", &ScoreView::currentEnemy);
    type.Property("score", &ScoreView::Score, &ScoreView::SetScore);
    type.Operation("Add", &ScoreView::Add);
    type.Operation("Initialize", &ScoreView::Initialize);
}
FF_REGISTER_COMPONENT(ScoreView)

void ScoreView::BeforeFirstFrame() {
    scoreTextField = GetObject().GetComponent<TextLabel>();
    coinConnection = Coin::PickCoinHandler.Subscribe(GetWorld(), this, &ScoreView::Add);
}

void ScoreView::SetScore(int32_t value) {
    if (scoreTextField) scoreTextField->text = std::to_string(value);
    score = value;
}

void ScoreView::Add(int32_t value) {
    SetScore(value + score);
}

void ScoreView::Initialize(SceneObject& obj) {
    // Dropping the old connection first keeps hits on the previous enemy from scoring, even when
    // the new object has no Body.
    enemyConnection.Reset();
    currentEnemy = obj.GetComponent<Body>();
    if (currentEnemy)
        enemyConnection = currentEnemy->TakeHitHandler.Subscribe(this, &ScoreView::OnEnemyTakeHit);
}

void ScoreView::OnEnemyTakeHit(Body&, int32_t dmg, Vec3) {
    // With a multiplier of 1.5, a hit of 5 gives 7.5 and adds 7.
    SetScore(score + static_cast<int32_t>(scoreMultiplier * static_cast<float>(dmg)));
}

}  // namespace ff
