/*
 * Passes the enemy from the trigger signal to the listed components, in list order, and enables
 * its AI last, when the followers have already been handed the new enemy.
 */
#include "flow/EnemySwitcher.hpp"

#include "ai/ShpereAI.hpp"
#include "common/IInitializable.hpp"
#include "flow/EnemyTrigger.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"

namespace ff {

void EnemySwitcher::Describe(TypeBuilder<EnemySwitcher>& type) {
    type.Field("initializables", &EnemySwitcher::initializables);
    type.Operation("SwitchEnemy", &EnemySwitcher::SwitchEnemy);
}
FF_REGISTER_COMPONENT(EnemySwitcher)

void EnemySwitcher::WhenCreated() {
    triggerConnection =
        EnemyTrigger::TouchTriggerHandler.Subscribe(GetWorld(), this, &EnemySwitcher::SwitchEnemy);
}

// It does not subscribe again if it becomes active later.
void EnemySwitcher::WhenInactive() {
    triggerConnection.Reset();
}

void EnemySwitcher::SwitchEnemy(SceneObject& enemy) {
    for (const Ref<Component>& entry : initializables) {
        if (!entry) continue;
        // The entry only leads to its object: the IInitializable found there may be another
        // component, and an object without one is skipped.
        if (auto* target = entry->GetObject().GetComponent<IInitializable>()) target->Initialize(enemy);
    }
    if (auto* ai = enemy.GetComponent<ShpereAI>()) ai->SetEnabled(true);
}

}  // namespace ff
