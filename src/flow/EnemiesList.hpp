#pragma once
// A holder of walking-level stations; only data, no behaviour reads it.

#include <cstdint>
#include <vector>

#include "flow/Enemy.hpp"
#include "platform/scene/Component.hpp"

namespace ff {

class EnemiesList : public Component {
  public:
    static void Describe(TypeBuilder<EnemiesList>& type);

    int32_t indx = 0;

    const std::vector<Enemy>& Enemies() const { return enemies; }
    void SetEnemies(std::vector<Enemy> list) { enemies = std::move(list); }

  private:
    std::vector<Enemy> enemies;
};

}  // namespace ff
