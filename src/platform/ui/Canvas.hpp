#pragma once
// Root of a UI tree: lays its children out for a reference resolution
// (the portrait phone screen) scaled to the real screen. Canvases tell the
// world's UI system that they exist, so its layout need not look for them.

#include "platform/core/Vec2.hpp"
#include "platform/scene/Component.hpp"

namespace ff {

class Canvas final : public Component {
  public:
    static void Describe(TypeBuilder<Canvas>& type);
    Vec2 referenceResolution{1080.0f, 1920.0f};
    // 0 follows the width, 1 the height, between blends (log scale).
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    // Screen pixels per canvas unit for the current screen.
    float ScaleFactor() const { return scale_; }

  protected:
    void WhenCreated() override;
    void WhenDestroyed() override;

  private:
    friend class UiSystem;
    float scale_ = 1.0f;
};

}  // namespace ff
