/*
 * Holds the pointer behaviour of the button, slider and joystick. The button and slider compare
 * the pointer with the screen rectangle from the last layout, while the joystick measures from the
 * point where it was pressed. Results leave through events for the first two and through polled
 * axes for the joystick.
 */
#include "platform/ui/Widgets.hpp"

#include <cmath>

#include "platform/core/MathHelpers.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiRect.hpp"

namespace ff {

namespace {
const ScreenRect* RectOf(const Component& c) {
    const UiRect* rect = c.GetObject().GetComponent<UiRect>();
    return rect ? &rect->GetScreenRect() : nullptr;
}
}  // namespace

void ButtonWidget::WhenPointerDown(const PointerEvent&) {
    if (interactive) pressed_ = true;
}

void ButtonWidget::WhenPointerUp(const PointerEvent& e) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    // The pressed state is cleared before this test, so a button made non-interactive during the
    // press does not stay pressed.
    if (!wasPressed || !interactive) return;
    const ScreenRect* rect = RectOf(*this);
    // Releasing outside the rectangle cancels the click; an object without a UiRect accepts a
    // release anywhere.
    if (!rect || rect->Contains(e.x, e.y)) onClick.Raise();
}

float SliderWidget::Fraction() const {
    const float span = maxValue - minValue;
    return span != 0.0f ? Clamp01((value - minValue) / span) : 0.0f;
}

void SliderWidget::SetFromPointer(const PointerEvent& e) {
    const ScreenRect* rect = RectOf(*this);
    if (!interactive || !rect || rect->width <= 0.0f) return;
    const float dragged = minValue + (maxValue - minValue) * Clamp01((e.x - rect->x) / rect->width);
    // Holding still, or dragging past an end, raises no further events.
    if (dragged == value) return;
    value = dragged;
    onValueChanged.Raise();
}

float Joystick::PixelRadius() const {
    float scale = 1.0f;
    for (const SceneObject* o = &GetObject(); o; o = o->Parent()) {
        if (const Canvas* canvas = o->GetComponent<Canvas>()) {
            scale = canvas->ScaleFactor();
            break;
        }
    }
    // At least one pixel, because WhenDragged divides by it.
    return std::max(radius * scale, 1.0f);
}

void Joystick::SetAxes(float h, float v) {
    horizontal_ = Clamp(h, -1.0f, 1.0f);
    vertical_ = Clamp(v, -1.0f, 1.0f);
}

void Joystick::WhenPointerDown(const PointerEvent& e) {
    held_ = true;
    originX_ = e.x;
    originY_ = e.y;
    SetAxes(0.0f, 0.0f);
    ShowVisuals(true);
    PlaceVisuals();
}

void Joystick::WhenDragged(const PointerEvent& e) {
    if (!held_) return;
    float h = (e.x - originX_) / PixelRadius();
    float v = (e.y - originY_) / PixelRadius();
    const float length = std::sqrt(h * h + v * v);
    if (length > 1.0f) {
        h /= length;
        v /= length;
    }
    // Tests the distance before it was capped, on both axes together: with radius 150, scale 1 and
    // a dead zone of 0.2, a 20 pixel drag is 0.13 and reads as 0.
    if (length < deadZone) h = v = 0.0f;
    SetAxes(h, v);
    PlaceVisuals();
}

void Joystick::WhenPointerUp(const PointerEvent&) {
    held_ = false;
    SetAxes(0.0f, 0.0f);
    ShowVisuals(false);
}

void Joystick::WhenInactive() {
    held_ = false;
    SetAxes(0.0f, 0.0f);
}

void Joystick::ShowVisuals(bool shown) {
    if (background) background->SetActive(shown);
    if (knob) knob->SetActive(shown);
}

void Joystick::PlaceVisuals() {
    const Vec3 origin{originX_, originY_, 0.0f};
    if (background) background->GetNode().SetWorldPosition(origin);
    if (knob) {
        const float r = PixelRadius();
        // Uses the clamped axes, so a drag beyond the radius leaves the knob on the rim.
        knob->GetNode().SetWorldPosition(origin + Vec3{horizontal_ * r, vertical_ * r, 0.0f});
    }
}

}  // namespace ff
