#pragma once
// The immediate-mode overlay the debug labels draw through: whatever is
// drawn in a frame shows for that frame only. The app connects the real one
// with SetCurrent; without one, drawing does nothing.

#include <string_view>

#include "platform/core/Rgba.hpp"

namespace ff {

template <typename T>
class TypeBuilder;

// Screen pixels from the top-left corner.
struct OverlayRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct OverlayTextStyle {
    static void Describe(TypeBuilder<OverlayTextStyle>& type);
    float fontSize = 14.0f;
    bool bold = false;
};

class OverlayDrawer {
  public:
    virtual ~OverlayDrawer() = default;

    // Colour of everything drawn after it (a global setting of the overlay).
    virtual void SetContentColor(Rgba color) = 0;
    virtual void Label(const OverlayRect& rect, std::string_view text, const OverlayTextStyle& style) = 0;

    static OverlayDrawer* Current() { return current_; }
    static void SetCurrent(OverlayDrawer* drawer) { current_ = drawer; }

  private:
    static inline OverlayDrawer* current_ = nullptr;
};

}  // namespace ff
