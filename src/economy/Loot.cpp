/*
 * Describes a loot row's two fields and registers it as a record.
 */
#include "economy/Loot.hpp"

#include "platform/data/TypeRegistry.hpp"

namespace ff {

void Loot::Describe(TypeBuilder<Loot>& type) {
    type.Field("Template", &Loot::Template);
    type.Field("Count", &Loot::Count);
}
FF_REGISTER_RECORD(Loot)

}  // namespace ff
