/*
 * Turns the sideways distance between two nodes into a slider value each frame.
 */
#include "presentation/WalkMeter.hpp"

#include <cmath>

#include "platform/core/MathHelpers.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

void WalkMeter::Describe(TypeBuilder<WalkMeter>& type) {
    type.Field("walker", &WalkMeter::walker);
    type.Field("from", &WalkMeter::from);
    type.Field("distance", &WalkMeter::distance);
    type.Field("slider", &WalkMeter::slider);
}
FF_REGISTER_COMPONENT(WalkMeter)

void WalkMeter::BeforeFirstFrame() {
    if (!slider) slider = GetObject().GetComponent<SliderWidget>();
    // Run once straight away, so the bar does not start from an old value.
    EveryFrame();
}

void WalkMeter::EveryFrame() {
    // Also keeps the division below away from zero; the slider then holds its last value.
    if (!slider || !walker || !from || distance <= 0.0f) return;
    const float aside = std::fabs(walker->WorldPosition().x - from->WorldPosition().x);
    // With a distance of 2, walking 1.5 to either side gives 0.75.
    slider->value = Clamp01(aside / distance);
}

}  // namespace ff
