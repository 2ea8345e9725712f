#pragma once
// The UI widgets as data the renderer draws and the game reads and writes.

#include <string>

#include "platform/core/Rgba.hpp"
#include "platform/render/RenderFrame.hpp"
#include "platform/scene/Component.hpp"
#include "platform/signal/BoundEvent.hpp"
#include "platform/ui/PointerHandler.hpp"

namespace ff {

class TextLabel final : public Component {
  public:
    static void Describe(TypeBuilder<TextLabel>& type);
    std::string text;
    Rgba color = Rgba::White();
    float fontSize = 48.0f;  // canvas units
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    float opacity = 1.0f;  // driven by animations
    // A rim around the letters, so texts over the busy 3D scene stay readable.
    Rgba outlineColor{0.0f, 0.0f, 0.0f, 0.0f};  // invisible: no rim
    float outlineWidth = 0.0f;                  // fraction of the font size, up to 0.12
};

// A tinted, optionally rounded rectangle.
class ImageWidget final : public Component {
  public:
    static void Describe(TypeBuilder<ImageWidget>& type);
    Rgba color = Rgba::White();
    float cornerRadius = 0.0f;  // canvas units
    float opacity = 1.0f;
};

// Clicks: a press and a release on the same button while it is interactive.
// Tints the ImageWidget on its object for its pressed and non-interactive looks.
class ButtonWidget : public Component, public PointerHandler {
  public:
    static void Describe(TypeBuilder<ButtonWidget>& type);
    BoundEvent onClick;
    bool interactive = true;
    Rgba normalTint = Rgba::White();
    Rgba pressedTint{0.75f, 0.75f, 0.75f, 1.0f};
    Rgba disabledTint{0.55f, 0.55f, 0.55f, 0.6f};

    bool IsPressed() const { return pressed_; }
    Rgba CurrentTint() const { return !interactive ? disabledTint : pressed_ ? pressedTint : normalTint; }

    void WhenPointerDown(const PointerEvent&) override;
    void WhenPointerUp(const PointerEvent& e) override;

  protected:
    void WhenInactive() override { pressed_ = false; }

  private:
    bool pressed_ = false;
};

// A bar showing value between minValue and maxValue (health bars); when
// interactive, dragging on it sets the value and raises onValueChanged.
class SliderWidget : public Component, public PointerHandler {
  public:
    static void Describe(TypeBuilder<SliderWidget>& type);
    BoundEvent onValueChanged;  // after a press or drag moved the value
    float value = 1.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool interactive = false;
    Rgba backgroundColor{0.1f, 0.1f, 0.1f, 0.7f};
    Rgba fillColor{0.2f, 0.85f, 0.3f, 1.0f};
    Rgba knobColor{1.0f, 1.0f, 1.0f, 0.0f};  // a round knob at the fill's end; clear: none (bars)
    float cornerRadius = 12.0f;

    float Fraction() const;
    void WhenPointerDown(const PointerEvent& e) override { SetFromPointer(e); }
    void WhenDragged(const PointerEvent& e) override { SetFromPointer(e); }

  private:
    void SetFromPointer(const PointerEvent& e);
};

// An on-screen joystick: appears where the finger goes down, the knob follows
// the drag, and the two axes run from -1 to 1.
class Joystick : public Component, public PointerHandler {
  public:
    static void Describe(TypeBuilder<Joystick>& type);
    float radius = 150.0f;  // canvas units of a full deflection
    float deadZone = 0.0f;  // fraction of the radius read as 0
    Ref<SceneObject> background;
    Ref<SceneObject> knob;

    float Horizontal() const { return horizontal_; }
    float Vertical() const { return vertical_; }
    bool IsHeld() const { return held_; }
    // Sets both axes directly (scripts, tests, keyboard emulation).
    void SetAxes(float horizontal, float vertical);

    void WhenPointerDown(const PointerEvent& e) override;
    void WhenDragged(const PointerEvent& e) override;
    void WhenPointerUp(const PointerEvent& e) override;

  protected:
    void WhenCreated() override { ShowVisuals(false); }
    void WhenInactive() override;

  private:
    float PixelRadius() const;
    void ShowVisuals(bool shown);
    void PlaceVisuals();

    float horizontal_ = 0.0f;
    float vertical_ = 0.0f;
    bool held_ = false;
    float originX_ = 0.0f;
    float originY_ = 0.0f;
};

}  // namespace ff
