/*
 * Registers the table as an asset type with its rows under "levels".
 */
#include "player/UpgradeTable.hpp"

#include "platform/data/TypeRegistry.hpp"

namespace ff {

void UpgradeTable::Describe(TypeBuilder<UpgradeTable>& type) {
    type.Field("levels", &UpgradeTable::levels);
}
FF_REGISTER_ASSET(UpgradeTable)

}  // namespace ff
