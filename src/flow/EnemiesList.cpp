/*
 * Registers the station list and its index under the names data uses.
 */
#include "flow/EnemiesList.hpp"

#include "platform/data/TypeRegistry.hpp"

namespace ff {

void EnemiesList::Describe(TypeBuilder<EnemiesList>& type) {
    type.Field("enemies", &EnemiesList::enemies);
    type.Field("indx", &EnemiesList::indx);
}
FF_REGISTER_COMPONENT(EnemiesList)

}  // namespace ff
