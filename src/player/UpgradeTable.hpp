#pragma once
// The upgrade table: row i holds the values of upgrade level i (row 0:
// nothing bought). A shared configuration asset, {"type": "UpgradeTable",
// "levels": [{"MaxHealth": ..., ...}, ...]}.

#include <vector>

#include "player/UpgradeLevel.hpp"

namespace ff {

struct UpgradeTable {
    static void Describe(TypeBuilder<UpgradeTable>& type);

    std::vector<UpgradeLevel> levels;
    const std::vector<UpgradeLevel>& Levels() const { return levels; }
};

}  // namespace ff
