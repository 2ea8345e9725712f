/*
 * Asks the world for a delayed destroy at creation, so nothing here counts time or runs per frame.
 */
#include "presentation/BurstLifetime.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"

namespace ff {

void BurstLifetime::Describe(TypeBuilder<BurstLifetime>& type) {
    type.Field("seconds", &BurstLifetime::seconds);
}
FF_REGISTER_COMPONENT(BurstLifetime)

void BurstLifetime::WhenCreated() {
    GetWorld().Destroy(GetObject(), seconds);
}

}  // namespace ff
