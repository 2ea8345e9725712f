/*
 * Advances the lessons by letting each step install the listener for the next: EveryFrame watches
 * the distance during step 0 and then subscribes OnPointerUp, which in turn subscribes
 * EnemyOnTake. Releases and hits that come before their step therefore do not count. ShowStep
 * changes only the visible panel, so the handlers advance currentStep themselves.
 */
#include "flow/Tutorial.hpp"

#include "combat/Body.hpp"
#include "combat/ShpereFist.hpp"
#include "flow/RoundManager.hpp"
#include "platform/core/MathHelpers.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"
#include "player/HandsButton.hpp"

namespace ff {

namespace {
constexpr float kMoveDistance = 1.0f;
constexpr int32_t kHitsToWin = 5;
}  // namespace

void Tutorial::Describe(TypeBuilder<Tutorial>& type) {
    type.Field("steps", &Tutorial::steps);
    type.Field("handsButton", &Tutorial::handsButton);
    type.Field("enemy", &Tutorial::enemy);
    type.Field("playerTransform", &Tutorial::playerTransform);
    type.Field("playerHomePoint", &Tutorial::playerHomePoint);
    type.ReadOnly("currentStep", &Tutorial::CurrentStep);
    type.ReadOnly("enemyTakeHitCount", &Tutorial::EnemyTakeHitCount);
    type.Operation("ShowStep", &Tutorial::ShowStep);
    type.Operation("Hide", &Tutorial::Hide);
}
FF_REGISTER_COMPONENT(Tutorial)

void Tutorial::BeforeFirstFrame() {
    if (handsButton)
        pointerDownConnection = handsButton->PointerDownHandler.Subscribe(this, &Tutorial::OnPointerDown);
    currentStep = 0;
    enemyTakeHitCount = 0;
    ShowStep(0);
}

void Tutorial::EveryFrame() {
    // If either transform is missing, the tutorial stays on step 0 and the later listeners are
    // never installed.
    if (currentStep != 0 || !playerTransform || !playerHomePoint) return;
    if (Distance(playerTransform->WorldPosition(), playerHomePoint->WorldPosition()) <= kMoveDistance) return;
    currentStep = 1;
    ShowStep(1);
    if (handsButton)
        pointerUpConnection = handsButton->PointerUpHandler.Subscribe(this, &Tutorial::OnPointerUp);
}

void Tutorial::OnPointerUp() {
    // The release connection is kept, so later releases still arrive here; this guard keeps them
    // from subscribing to the enemy again.
    if (currentStep != 1) return;
    currentStep = 2;
    ShowStep(2);
    if (enemy) enemyHitConnection = enemy->TakeHitHandler.Subscribe(this, &Tutorial::EnemyOnTake);
}

void Tutorial::EnemyOnTake(Body&, int32_t, Vec3) {
    ++enemyTakeHitCount;
    // The first four hits only count; the fifth takes currentStep from 2 to 3.
    if (enemyTakeHitCount < kHitsToWin) return;
    // Later hits come here again: the subscription stays until the tutorial goes.
    ++currentStep;
    ShowStep(currentStep);
    if (RoundManager* round = GetWorld().FindFirst<RoundManager>()) round->TutorialWin();
}

void Tutorial::ShowStep(int32_t step) {
    if (step < 0 || static_cast<size_t>(step) >= steps.size()) {
        GetLog().Error("Wrong index in tutorial");
        return;
    }
    // Hiding every panel first means the previous one need not be remembered; an empty slot then
    // simply shows nothing.
    Hide();
    if (const Ref<SceneObject>& panel = steps[static_cast<size_t>(step)]) panel->SetActive(true);
}

void Tutorial::Hide() {
    for (const Ref<SceneObject>& panel : steps)
        if (panel) panel->SetActive(false);
}

}  // namespace ff
