/*
 * Copies the record's start health into the HealthComponent on the same object, once, before the
 * first frame; if either is absent, nothing is set.
 */
#include "ai/HealthSetter.hpp"

#include "combat/HealthComponent.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"

namespace ff {

void HealthSetter::Describe(TypeBuilder<HealthSetter>& type) {
    type.Field("config", &HealthSetter::config);
}
FF_REGISTER_COMPONENT(HealthSetter)

void HealthSetter::BeforeFirstFrame() {
    if (auto* health = GetObject().GetComponent<HealthComponent>(); health && config)
        health->SetStartHealth(config->StartHealth());
}

}  // namespace ff
