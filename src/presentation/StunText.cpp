/*
 * Offers the inherited label's colour as an operation and leaves its wording alone; an unset label
 * is skipped.
 */
#include "presentation/StunText.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

void StunText::Describe(TypeBuilder<StunText>& type) {
    type.Operation("SetTextColor", &StunText::SetTextColor);
}
FF_REGISTER_COMPONENT(StunText)

void StunText::SetTextColor(Rgba color) {
    if (text) text->color = color;
}

}  // namespace ff
