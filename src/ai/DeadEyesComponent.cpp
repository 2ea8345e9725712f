/*
 * When Death is called, switches the objects of one list off and those of the other on, skipping
 * empty references. Nothing here switches them back, so a repeated call leaves the same result.
 */
#include "ai/DeadEyesComponent.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"

namespace ff {

void DeadEyesComponent::Describe(TypeBuilder<DeadEyesComponent>& type) {
    type.Field("liveEyes", &DeadEyesComponent::liveEyes);
    type.Field("deadEyes", &DeadEyesComponent::deadEyes);
    type.Operation("Death", &DeadEyesComponent::Death);
}
FF_REGISTER_COMPONENT(DeadEyesComponent)

void DeadEyesComponent::Death() {
    for (const Ref<SceneObject>& eye : liveEyes)
        if (eye) eye->SetActive(false);
    for (const Ref<SceneObject>& eye : deadEyes)
        if (eye) eye->SetActive(true);
}

}  // namespace ff
