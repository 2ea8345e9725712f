/*
 * Subscribes to the world's death signal as soon as it is created and filters by component: only
 * an object carrying a ShpereAI raises deathEvent, and only if that event is set.
 */
#include "flow/WinHandlerComponent.hpp"

#include "ai/ShpereAI.hpp"
#include "combat/HealthComponent.hpp"
#include "platform/data/TypeRegistry.hpp"

namespace ff {

void WinHandlerComponent::Describe(TypeBuilder<WinHandlerComponent>& type) {
    type.Field("deathEvent", &WinHandlerComponent::deathEvent);
}
FF_REGISTER_COMPONENT(WinHandlerComponent)

void WinHandlerComponent::WhenCreated() {
    deathConnection =
        HealthComponent::DeathHandler.Subscribe(GetWorld(), this, &WinHandlerComponent::OnEnemyDeath);
}

void WinHandlerComponent::OnEnemyDeath(SceneObject& obj) {
    if (obj.GetComponent<ShpereAI>() && deathEvent.IsSet()) deathEvent.Raise();
}

}  // namespace ff
