/*
 * Registers the reaction row as a record, exposing both of its strings as data fields.
 */
#include "prototype/FighterReactions.hpp"

#include "platform/data/TypeRegistry.hpp"

namespace ff {

void FighterReactions::Describe(TypeBuilder<FighterReactions>& type) {
    type.Field("Action", &FighterReactions::Action);
    type.Field("Reaction", &FighterReactions::Reaction);
}
FF_REGISTER_RECORD(FighterReactions)

}  // namespace ff
