/*
 * Reserves spawns for the loot table at creation, and on SpawnAll throws out the copies, each with
 * its own random push. The table is not used up, so another SpawnAll throws it all again.
 */
#include "economy/LootComponent.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/physics/PhysicsBody.hpp"
#include "platform/random/Random.hpp"
#include "platform/scene/World.hpp"

namespace ff {

void LootComponent::Describe(TypeBuilder<LootComponent>& type) {
    type.Field("lootList", &LootComponent::lootList);
    type.Field("Power", &LootComponent::Power);
    type.Field("offset", &LootComponent::offset);
    type.Operation("SpawnAll", &LootComponent::SpawnAll);
}
FF_REGISTER_COMPONENT(LootComponent)

void LootComponent::WhenCreated() {
    for (const Loot& row : lootList)
        if (row.Template && row.Count > 0) GetWorld().ReserveSpawns(*row.Template, row.Count);
}

void LootComponent::SpawnAll() {
    for (const Loot& row : lootList) {
        if (!row.Template) continue;
        for (int32_t i = 0; i < row.Count; ++i)
            Spawn(*row.Template);
    }
}

void LootComponent::Spawn(const Template& pattern) {
    SceneObject* copy = GetWorld().Spawn(pattern, GetNode().WorldPosition() + offset);
    if (!copy) return;
    Random& random = GetRandom();
    const float a = random.Range(-1.0f, 1.0f);
    const float b = random.Range(-1.0f, 1.0f);
    // Normalizing keeps only the heading: 0.3 and 0.4 become 0.6 and 0.8.
    const Vec3 horizontal = Normalize(Vec3{a, 0.0f, b});
    // An upward part of 1 against a sideways length of 1 throws the copy at 45 degrees, so k
    // varies the strength and not the steepness.
    const Vec3 direction{horizontal.x, 1.0f, horizontal.z};
    const float k = random.Range(0.5f, 1.0f);
    if (auto* body = copy->GetComponent<PhysicsBody>()) body->AddForce(direction * Power * k);
}

}  // namespace ff
