#pragma once
// The game's window in a browser page: a <canvas> with a WebGL2 context
// (OpenGL ES 3.0 to the renderer), sized to its CSS box times the device's
// pixel ratio and kept so on every resize or rotation. The page's events come
// through emscripten's html5 callbacks and are handed out once per frame as
// WindowEvents, like the desktop window's:
// - touches and the mouse on the canvas as pointers (PointerTracker: fingers
//   1.., the mouse 0); touch handlers consume their events, so the browser
//   neither scrolls, zooms nor makes mouse events from them;
// - keys of the window (auto-repeats dropped) by their physical position;
// - the page becoming hidden or visible again as Minimized / Restored (held
//   pointers are released first), a new drawable size as Resized.

#include <emscripten/html5.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/window/PointerTracker.hpp"
#include "platform/window/WindowEvent.hpp"

namespace ff {

class WebCanvas {
    struct Private {
        explicit Private() = default;
    };

  public:
    explicit WebCanvas(Private) {}
    // `selector` names the canvas ("#game"). Null with the reason when the
    // browser gives no WebGL2 context.
    static std::unique_ptr<WebCanvas> Create(const std::string& selector, std::string& error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    static void* GlProcAddress(const char* name);

    void DrawableSize(int& width, int& height) const {
        width = drawableWidth_;
        height = drawableHeight_;
    }
    bool IsHidden() const { return hidden_; }

    // Replaces the contents of `events` with what happened since the last call.
    void PollEvents(std::vector<WindowEvent>& events);

  private:
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    static EM_BOOL OnResize(int type, const EmscriptenUiEvent* event, void* self);

    // Matches the drawing buffer to the CSS size x pixel ratio; a Resized event when it changed.
    void FitToPage();
    void CssToDrawable(long cssX, long cssY, float& x, float& y) const;
    void Unregister();

    std::string selector_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    double cssWidth_ = 1.0;
    double cssHeight_ = 1.0;
    bool hidden_ = false;
    PointerTracker pointers_;
    std::vector<WindowEvent> pending_;
};

}  // namespace ff
