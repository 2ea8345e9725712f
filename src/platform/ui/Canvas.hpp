#pragma once
// Root of a UI tree: lays its children out for a reference resolution
// (the portrait phone screen) scaled to the real screen.

#include "platform/core/Vec2.hpp"
#include "platform/scene/Component.hpp"

namespace ff {

class Canvas : public Component {
  public:
    static void Describe(TypeBuilder<Canvas>& type);
    Vec2 referenceResolution{1080.0f, 1920.0f};
    // 0 follows the width, 1 the height, between blends (log scale).
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    // Screen pixels per canvas unit for the current screen.
    float ScaleFactor() const { return scale_; }

  private:
    friend class UiSystem;
    float scale_ = 1.0f;
};

}  // namespace ff
