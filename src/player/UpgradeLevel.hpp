#pragma once
// One row of the upgrade table: the player's numbers at one upgrade level.
// The three upgrade kinds index the table separately, so a row is never
// applied whole (the pull force grows with the speed level).

#include <cstdint>

namespace ff {

template <typename T>
class TypeBuilder;

struct UpgradeLevel {
    static void Describe(TypeBuilder<UpgradeLevel>& type);

    int32_t MaxHealth = 0;       // by the health level
    float MovingSpeed = 0.0f;    // by the speed level
    float PullForce = 0.0f;      // by the speed level
    float PunchForce = 0.0f;     // by the force level
    float DmgMultiplier = 0.0f;  // by the force level
};

}  // namespace ff
