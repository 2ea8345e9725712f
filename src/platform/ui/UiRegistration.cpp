// Scene-data descriptions of the UI components.

#include "platform/data/TypeRegistry.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiOverlay.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/Widgets.hpp"

namespace ff {

// Pairs the TextAlign values with their text names. The specialisation stands ahead of the
// Describe functions because C++ needs it declared before any use that would instantiate the
// primary template.
template <>
struct EnumNames<TextAlign> {
    static constexpr const char* name = "alignment";
    static constexpr std::pair<std::string_view, TextAlign> values[] = {
        {"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}};
};

// Field ties a string to a member pointer, so renaming the C++ member leaves the described name as
// it is.
void OverlayStyle::Describe(TypeBuilder<OverlayStyle>& type) {
    type.Field("fontSize", &OverlayStyle::fontSize);
    type.Field("bold", &OverlayStyle::bold);
    type.Field("color", &OverlayStyle::color);
    type.Field("alignment", &OverlayStyle::alignment);
    type.Field("background", &OverlayStyle::background);
}
FF_REGISTER_RECORD(OverlayStyle)

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    // scale_ is left out: it is a result that UiSystem::Layout works out from these fields and the
    // screen size.
    type.Field("referenceResolution", &Canvas::referenceResolution);
    // Layout clamps this to 0..1 when it reads it, so 1.5 acts like 1.
    type.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    type.Field("sortOrder", &Canvas::sortOrder);
}
FF_REGISTER_COMPONENT(Canvas)

void UiRect::Describe(TypeBuilder<UiRect>& type) {
    // Only the inputs of the layout are described; screenRect_ and localSize_ are overwritten by
    // UiSystem::LayoutChildren.
    type.Field("anchorMin", &UiRect::anchorMin);
    type.Field("anchorMax", &UiRect::anchorMax);
    type.Field("pivot", &UiRect::pivot);
    type.Field("size", &UiRect::size);
    type.Field("position", &UiRect::position);
    type.Field("followNode", &UiRect::followNode);
    type.Field("raycastTarget", &UiRect::raycastTarget);
}
FF_REGISTER_COMPONENT(UiRect)

void TextLabel::Describe(TypeBuilder<TextLabel>& type) {
    type.Field("text", &TextLabel::text);
    type.Field("color", &TextLabel::color);
    type.Field("fontSize", &TextLabel::fontSize);
    type.Field("alignment", &TextLabel::alignment);
    type.Field("bold", &TextLabel::bold);
    type.Field("opacity", &TextLabel::opacity);
    type.Field("outlineColor", &TextLabel::outlineColor);
    type.Field("outlineWidth", &TextLabel::outlineWidth);
}
FF_REGISTER_COMPONENT(TextLabel)

void ImageWidget::Describe(TypeBuilder<ImageWidget>& type) {
    type.Field("color", &ImageWidget::color);
    type.Field("cornerRadius", &ImageWidget::cornerRadius);
    type.Field("opacity", &ImageWidget::opacity);
}
FF_REGISTER_COMPONENT(ImageWidget)

void ButtonWidget::Describe(TypeBuilder<ButtonWidget>& type) {
    // pressed_ is not described, as it only has meaning between a press and its release.
    type.Field("onClick", &ButtonWidget::onClick);
    type.Field("interactive", &ButtonWidget::interactive);
    type.Field("normalTint", &ButtonWidget::normalTint);
    type.Field("pressedTint", &ButtonWidget::pressedTint);
    type.Field("disabledTint", &ButtonWidget::disabledTint);
}
FF_REGISTER_COMPONENT(ButtonWidget)

void SliderWidget::Describe(TypeBuilder<SliderWidget>& type) {
    // A plain member: writing it does not raise onValueChanged, which SetFromPointer alone does.
    // Values outside the range are kept, but Fraction clamps them, so 150 in a range of 0 to 100
    // fills the bar.
    type.Field("value", &SliderWidget::value);
    type.Field("minValue", &SliderWidget::minValue);
    type.Field("maxValue", &SliderWidget::maxValue);
    type.Field("interactive", &SliderWidget::interactive);
    type.Field("backgroundColor", &SliderWidget::backgroundColor);
    type.Field("fillColor", &SliderWidget::fillColor);
    type.Field("knobColor", &SliderWidget::knobColor);
    type.Field("cornerRadius", &SliderWidget::cornerRadius);
    type.Field("onValueChanged", &SliderWidget::onValueChanged);
}
FF_REGISTER_COMPONENT(SliderWidget)

void Joystick::Describe(TypeBuilder<Joystick>& type) {
    type.Field("radius", &Joystick::radius);
    type.Field("deadZone", &Joystick::deadZone);
    type.Field("background", &Joystick::background);
    type.Field("knob", &Joystick::knob);
    // The stick's state is private and shown through getters, so the way to change the axes from
    // outside is SetAxes, which clamps: 3 becomes 1.
    type.ReadOnly("held", &Joystick::IsHeld);
    type.ReadOnly("horizontal", &Joystick::Horizontal);
    type.ReadOnly("vertical", &Joystick::Vertical);
    type.Operation("SetAxes", &Joystick::SetAxes);
}
FF_REGISTER_COMPONENT(Joystick)

}  // namespace ff
