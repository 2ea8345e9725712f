/*
 * Registers the component and describes its private name, which other code reads through GetName.
 */
#include "presentation/NameComponent.hpp"

#include "platform/data/TypeRegistry.hpp"

namespace ff {

void NameComponent::Describe(TypeBuilder<NameComponent>& type) {
    type.Field("characterName", &NameComponent::characterName);
}
FF_REGISTER_COMPONENT(NameComponent)

}  // namespace ff
