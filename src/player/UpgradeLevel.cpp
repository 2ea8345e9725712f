/*
 * Registers the five values of an upgrade row by name, so that the rows of an UpgradeTable can be
 * described; no logic runs here.
 */
#include "player/UpgradeLevel.hpp"

#include "platform/data/TypeRegistry.hpp"

namespace ff {

void UpgradeLevel::Describe(TypeBuilder<UpgradeLevel>& type) {
    type.Field("MaxHealth", &UpgradeLevel::MaxHealth);
    type.Field("MovingSpeed", &UpgradeLevel::MovingSpeed);
    type.Field("PullForce", &UpgradeLevel::PullForce);
    type.Field("PunchForce", &UpgradeLevel::PunchForce);
    type.Field("DmgMultiplier", &UpgradeLevel::DmgMultiplier);
}
FF_REGISTER_RECORD(UpgradeLevel)

}  // namespace ff
