#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle by
// anchors (fractions of the parent), a pivot, a size and an offset, all in
// canvas units. A UI node's world position is in screen pixels. An element
// that follows its node (spawned flying texts) is placed by its node alone.

#include "platform/core/Vec2.hpp"
#include "platform/scene/Component.hpp"

namespace ff {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels from the bottom-left
    bool Contains(float px, float py) const {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
};

class UiRect final : public Component {
  public:
    static void Describe(TypeBuilder<UiRect>& type);
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100.0f, 100.0f};  // added to the anchored span
    Vec2 position;              // offset of the pivot from its anchor point
    bool followNode = false;
    bool raycastTarget = true;

    // Where it is on screen after the last layout.
    const ScreenRect& GetScreenRect() const { return screenRect_; }
    // Its rectangle in its own node's units (around the pivot).
    Vec2 LocalSize() const { return localSize_; }

  private:
    friend class UiSystem;
    ScreenRect screenRect_;
    Vec2 localSize_;
};

}  // namespace ff
