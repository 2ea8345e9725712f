/*
 * Writes a hit's value and colour into the label inherited from FlyingText; with no label set, the
 * call changes nothing.
 */
#include "presentation/HitText.hpp"

#include <string>

#include "platform/data/TypeRegistry.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

void HitText::Describe(TypeBuilder<HitText>& type) {
    type.Operation("SetHit", &HitText::SetHit);
}
FF_REGISTER_COMPONENT(HitText)

void HitText::SetHit(int32_t value, Rgba color) {
    if (!text) return;
    text->color = color;
    text->text = std::to_string(value);
}

}  // namespace ff
