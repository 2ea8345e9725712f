/*
 * Registers the marker's radius and colour as fields; no drawing or per-frame code runs here.
 */
#include "presentation/CircleGizmo.hpp"

#include "platform/data/TypeRegistry.hpp"

namespace ff {

void CircleGizmo::Describe(TypeBuilder<CircleGizmo>& type) {
    type.Field("radius", &CircleGizmo::radius);
    type.Field("color", &CircleGizmo::color);
}
FF_REGISTER_COMPONENT(CircleGizmo)

}  // namespace ff
