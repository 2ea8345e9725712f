/*
 * Collect looks for health on the collector itself; only when it finds some does it heal by hp and
 * then have the world destroy the kit's own object.
 */
#include "economy/MedKit.hpp"

#include "combat/HealthComponent.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"

namespace ff {

void MedKit::Describe(TypeBuilder<MedKit>& type) {
    type.Field("hp", &MedKit::hp);
    type.Operation("Collect", &MedKit::Collect);
}
FF_REGISTER_COMPONENT(MedKit)

void MedKit::Collect(SceneObject& obj) {
    auto* health = obj.GetComponent<HealthComponent>();
    if (!health) return;
    health->Heal(hp);
    GetWorld().Destroy(GetObject());
}

}  // namespace ff
