/*
 * Forwards a scale from a bound scene operation to the world's clock, so one call affects the
 * whole world's time.
 */
#include "flow/TimeScaleScript.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"

namespace ff {

void TimeScaleScript::Describe(TypeBuilder<TimeScaleScript>& type) {
    type.Operation("SetTimeScale", &TimeScaleScript::SetTimeScale);
}
FF_REGISTER_COMPONENT(TimeScaleScript)

void TimeScaleScript::SetTimeScale(float scale) {
    GetWorld().GetTime().SetTimeScale(scale);
}

}  // namespace ff
