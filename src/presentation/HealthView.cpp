/*
 * Shows one component's health on a slider and a text, both optional, redrawn whenever the health
 * signal fires. The component is either set in the scene and connected before the first frame, or
 * handed over through Initialize.
 */
#include "presentation/HealthView.hpp"

#include <string>

#include "combat/HealthComponent.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

void HealthView::Describe(TypeBuilder<HealthView>& type) {
    type.Field("healthComponent", &HealthView::healthComponent);
    type.Field("slider", &HealthView::slider);
    type.Field("textField", &HealthView::textField);
    type.Operation("Initialize", &HealthView::Initialize);
}
FF_REGISTER_COMPONENT(HealthView)

void HealthView::BeforeFirstFrame() {
    if (!healthComponent) {
        GetObject().SetActive(false);
        return;
    }
    healthConnections.Add(healthComponent->HealthChangeHandler.Subscribe(this, &HealthView::UpdateHealth));
}

void HealthView::Initialize(SceneObject& obj) {
    healthComponent = obj.GetComponent<HealthComponent>();
    if (healthComponent)
        healthConnections.Add(
            healthComponent->HealthChangeHandler.Subscribe(this, &HealthView::UpdateHealth));
    // Brings back a bar that BeforeFirstFrame switched off for having no health component.
    GetObject().SetActive(true);
}

void HealthView::UpdateHealth(int32_t health) {
    if (slider) {
        // A maximum of 0 would divide by zero: an empty bar then.
        const float start = healthComponent ? static_cast<float>(healthComponent->StartHealth()) : 0.0f;
        // Both sides are floats because whole-number division would drop the fraction: 30 of 120
        // gives 0.25, not 0.
        slider->value = start > 0.0f ? static_cast<float>(health) / start : 0.0f;
    }
    if (textField) textField->text = std::to_string(health);
}

}  // namespace ff
