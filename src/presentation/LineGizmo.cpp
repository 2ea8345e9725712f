/*
 * Registers the marker as a component and describes its colour field.
 */
#include "presentation/LineGizmo.hpp"

#include "platform/data/TypeRegistry.hpp"

namespace ff {

void LineGizmo::Describe(TypeBuilder<LineGizmo>& type) {
    type.Field("color", &LineGizmo::color);
}
FF_REGISTER_COMPONENT(LineGizmo)

}  // namespace ff
