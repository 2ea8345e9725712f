#pragma once
// Lays out every canvas each frame and routes pointer events (queued by the
// backend or a test between frames) to the topmost UI control under them.
// Holds the immediate-mode overlay drawn over the canvases.

#include <span>
#include <vector>

#include "platform/input/PointerEvent.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/ui/UiOverlay.hpp"

namespace ff {

class World;
class SceneObject;
class UiRect;
struct Vec2;

class UiSystem {
  public:
    explicit UiSystem(World& world) : world_(world) { queue_.reserve(16); }

    void QueuePointer(const PointerEvent& event) { queue_.push_back(event); }
    // Events queued for the next frame (recordings read them).
    std::span<const PointerEvent> QueuedPointers() const { return queue_; }
    // Layout, then the queued pointer events.
    void BeginFrame();
    void Layout();

    // Active UI elements in draw order (later ones are on top), as of the last layout.
    const std::vector<UiRect*>& Elements() const { return elements_; }
    // Topmost raycast-target element under a screen point.
    UiRect* HitTest(float x, float y) const;

    // Labels for this frame only, drawn over every canvas.
    UiOverlay& Overlay() { return overlay_; }
    const UiOverlay& Overlay() const { return overlay_; }

  private:
    void LayoutChildren(SceneObject& parent, Vec2 rectMin, Vec2 rectSize);
    void Deliver(const PointerEvent& event);

    struct Capture {
        int pointerId;
        Ref<SceneObject> target;
    };

    World& world_;
    std::vector<PointerEvent> queue_;
    std::vector<Capture> captures_;
    std::vector<UiRect*> elements_;
    std::vector<SceneObject*> canvases_;
    UiOverlay overlay_;
};

}  // namespace ff
