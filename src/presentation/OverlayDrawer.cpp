/*
 * Registers the label style as a record, a plain value described by size and weight.
 */
#include "presentation/OverlayDrawer.hpp"

#include "platform/data/TypeRegistry.hpp"

namespace ff {

void OverlayTextStyle::Describe(TypeBuilder<OverlayTextStyle>& type) {
    type.Field("fontSize", &OverlayTextStyle::fontSize);
    type.Field("bold", &OverlayTextStyle::bold);
}
FF_REGISTER_RECORD(OverlayTextStyle)

}  // namespace ff
