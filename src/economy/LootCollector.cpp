/*
 * Passes objects entering the trigger to their own Collect.
 */
#include "economy/LootCollector.hpp"

#include "economy/ICollectable.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"

namespace ff {

void LootCollector::Describe(TypeBuilder<LootCollector>& type) {
    type.Field("player", &LootCollector::player);
}
FF_REGISTER_COMPONENT(LootCollector)

void LootCollector::WhenTriggerEntered(SceneObject& other) {
    if (!player) return;
    // Found by interface, so coins and boosters take the same path; objects without an
    // ICollectable are ignored.
    if (auto* collectable = other.GetComponent<ICollectable>()) collectable->Collect(*player);
}

}  // namespace ff
