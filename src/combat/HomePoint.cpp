/*
 * Describes the marker's radius and registers it, with no per-frame work.
 */
#include "combat/HomePoint.hpp"

#include "platform/data/TypeRegistry.hpp"

namespace ff {

void HomePoint::Describe(TypeBuilder<HomePoint>& type) {
    type.Field("radius", &HomePoint::radius);
}
FF_REGISTER_COMPONENT(HomePoint)

}  // namespace ff
