/*
 * Reacts only to objects tagged "Player". The signal is raised before the trigger is destroyed;
 * with no enemy set, the trigger goes away unannounced.
 */
#include "flow/EnemyTrigger.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"

namespace ff {

void EnemyTrigger::Describe(TypeBuilder<EnemyTrigger>& type) {
    type.Field("enemy", &EnemyTrigger::enemy);
}
FF_REGISTER_COMPONENT(EnemyTrigger)

void EnemyTrigger::WhenTriggerEntered(SceneObject& other) {
    if (other.tag != "Player") return;
    if (enemy && TouchTriggerHandler.HasSubscribers(GetWorld()))
        TouchTriggerHandler.Raise(GetWorld(), *enemy);
    GetWorld().Destroy(GetObject());
}

}  // namespace ff
