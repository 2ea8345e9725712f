#pragma once
// A loot spawner (on an enemy, SpawnAll bound to its death): throws every
// row of its table, in order, out of its position + offset. Each copy gets
// an ordinary force of Power × k along (dx, 1, dz), where (dx, dz) is a
// random horizontal unit direction (drawn a, b, then k in [0.5, 1]), so it
// flies off about 45 degrees above the ground. When created (at the scene's
// load) it reserves its table's copies, so throwing them builds nothing.

#include <vector>

#include "economy/Loot.hpp"
#include "platform/scene/Component.hpp"

namespace ff {

class LootComponent : public Component {
  public:
    static void Describe(TypeBuilder<LootComponent>& type);

    std::vector<Loot> lootList;
    float Power = 0.0f;
    Vec3 offset;  // world axes

    void SpawnAll();

  protected:
    void WhenCreated() override;

  private:
    void Spawn(const Template& pattern);
};

}  // namespace ff
