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
class Canvas;
class UiRect;
struct Vec2;

class UiSystem {
  public:
    explicit UiSystem(World& world) : world_(world) {
        queue_.reserve(16);
        captures_.reserve(8);
        elements_.reserve(128);
        knownCanvases_.reserve(8);
        canvases_.reserve(8);
        canvasRootIndex_.reserve(8);
    }

    void QueuePointer(const PointerEvent& event) { queue_.push_back(event); }
    // Events queued for the next frame (recordings read them).
    std::span<const PointerEvent> QueuedPointers() const { return queue_; }
    // Layout, then the queued pointer events.
    void BeginFrame();
    // A paused game's frame. A press held since before the pause is the
    // game's: its release waits for the game to run again (its drags are
    // forgotten). Other events go to the pause screen when `toPauseScreen`
    // (it covers the screen, so it takes every press), and are forgotten
    // when there is none.
    void BeginPausedFrame(bool toPauseScreen);
    void Layout();

    // Canvases in the world (created and not yet destroyed), for the layout.
    void AddCanvas(Canvas& canvas) { knownCanvases_.push_back(&canvas); }
    void RemoveCanvas(Canvas& canvas);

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
        bool whilePaused = false;  // pressed on the pause screen
    };
    bool HeldByTheGame(int pointerId) const;

    World& world_;
    std::vector<PointerEvent> queue_;
    struct HeldRelease {
        PointerEvent event;
        Ref<SceneObject> target;
    };
    std::vector<HeldRelease> held_;  // releases kept for the game while paused
    bool paused_ = false;            // this frame's: presses belong to the pause screen
    std::vector<Capture> captures_;
    std::vector<UiRect*> elements_;
    std::vector<Canvas*> knownCanvases_;
    std::vector<SceneObject*> canvases_;
    std::vector<size_t> canvasRootIndex_;  // beside canvases_, while they are ordered
    UiOverlay overlay_;
};

}  // namespace ff
