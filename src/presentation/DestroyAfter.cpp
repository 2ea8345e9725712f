/*
 * Hands the object to the world's delayed destroy, either on activation or through the registered
 * operation.
 */
#include "presentation/DestroyAfter.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/World.hpp"

namespace ff {

void DestroyAfter::Describe(TypeBuilder<DestroyAfter>& type) {
    type.Field("lifeTime", &DestroyAfter::lifeTime);
    type.Field("DestroyOnEnable", &DestroyAfter::DestroyOnEnable);
    type.Operation("DestroyWithDelay", &DestroyAfter::DestroyWithDelay);
}
FF_REGISTER_COMPONENT(DestroyAfter)

void DestroyAfter::WhenActive() {
    if (DestroyOnEnable) DestroyWithDelay();
}

// Nothing here remembers a request, so each call makes its own.
void DestroyAfter::DestroyWithDelay() {
    GetWorld().Destroy(GetObject(), lifeTime);
}

}  // namespace ff
