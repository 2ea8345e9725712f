/*
 * Turns a collision with an object tagged targetTag into one point of damage on this object's own
 * HealthComponent.
 */
#include "combat/HittableComponent.hpp"

#include "combat/HealthComponent.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"

namespace ff {

void HittableComponent::Describe(TypeBuilder<HittableComponent>& type) {
    type.Field("targetTag", &HittableComponent::targetTag);
    type.Field("healthComponent", &HittableComponent::healthComponent);
}
FF_REGISTER_COMPONENT(HittableComponent)

void HittableComponent::BeforeFirstFrame() {
    // Replaces whatever the described field held; if the object has no HealthComponent, collisions
    // do nothing.
    healthComponent = GetObject().GetComponent<HealthComponent>();
}

void HittableComponent::WhenCollisionBegins(const Collision& collision) {
    if (collision.other && collision.other->tag == targetTag && healthComponent) healthComponent->TakeHit(1);
}

}  // namespace ff
