/*
 * Registers the punch record and exposes its name and its event list as data fields.
 */
#include "prototype/FighterPunch.hpp"

#include "platform/data/TypeRegistry.hpp"

namespace ff {

void FighterPunch::Describe(TypeBuilder<FighterPunch>& type) {
    type.Field("Name", &FighterPunch::Name);
    type.Field("Event", &FighterPunch::Event);
}
FF_REGISTER_RECORD(FighterPunch)

}  // namespace ff
