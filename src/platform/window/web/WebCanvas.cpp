#include "platform/window/web/WebCanvas.hpp"

#include "platform/render/gl/GlFunctions.hpp"

#include <GLES3/gl3.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace ff {

namespace {

// The whole page hears keys and visibility; pointers belong to the canvas.
const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;

// KeyboardEvent.code ("KeyA", "Digit1", "ArrowLeft", "Space", "F3") to the
// game's key; the physical key, so every keyboard layout plays alike.
Key KeyFromWebCode(std::string_view code) {
    for (std::string_view prefix : {"Key", "Digit", "Arrow"}) {
        if (code.size() > prefix.size() && code.substr(0, prefix.size()) == prefix)
            return KeyFromName(code.substr(prefix.size()));
    }
    return KeyFromName(code);
}

// Function keys stay the browser's too (reload, developer tools), but for
// F3, the frames-per-second label, whose default would open the page search.
bool KeepsDefault(Key key) {
    return key >= Key::F1 && key <= Key::F12 && key != Key::F3;
}

WindowEvent Simple(WindowEvent::Kind kind) {
    WindowEvent e;
    e.kind = kind;
    return e;
}

}  // namespace

std::unique_ptr<WebCanvas> WebCanvas::Create(const std::string& selector, std::string& error) {
    // The page's script (src/app/web/shell.html) made the context with these
    // same attributes already; a second request gets that one, whatever it asks.
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;  // multisampling, where wanted, is the renderer's own target
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    // The renderer uses WebGL2's core only; enabling every extension the
    // browser has costs a call each at start-up.
    attributes.enableExtensionsByDefault = EM_FALSE;
    auto canvas = std::make_unique<WebCanvas>(Private{});
    canvas->selector_ = selector;
    canvas->context_ = emscripten_webgl_create_context(selector.c_str(), &attributes);
    if (canvas->context_ <= 0) {
        error = "this browser gives the page no WebGL2 context";
        return nullptr;
    }
    emscripten_webgl_make_context_current(canvas->context_);
    canvas->FitToPage();
    canvas->pending_.clear();  // the first size is no change

    const char* target = canvas->selector_.c_str();
    void* self = canvas.get();
    emscripten_set_touchstart_callback(target, self, EM_TRUE, &WebCanvas::OnTouch);
    emscripten_set_touchmove_callback(target, self, EM_TRUE, &WebCanvas::OnTouch);
    emscripten_set_touchend_callback(target, self, EM_TRUE, &WebCanvas::OnTouch);
    emscripten_set_touchcancel_callback(target, self, EM_TRUE, &WebCanvas::OnTouch);
    emscripten_set_mousedown_callback(target, self, EM_TRUE, &WebCanvas::OnMouse);
    emscripten_set_mousemove_callback(target, self, EM_TRUE, &WebCanvas::OnMouse);
    emscripten_set_mouseup_callback(target, self, EM_TRUE, &WebCanvas::OnMouse);
    emscripten_set_mouseleave_callback(target, self, EM_TRUE, &WebCanvas::OnMouse);
    emscripten_set_keydown_callback(kWindow, self, EM_TRUE, &WebCanvas::OnKey);
    emscripten_set_keyup_callback(kWindow, self, EM_TRUE, &WebCanvas::OnKey);
    emscripten_set_visibilitychange_callback(self, EM_TRUE, &WebCanvas::OnVisibility);
    emscripten_set_resize_callback(kWindow, self, EM_TRUE, &WebCanvas::OnResize);
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        canvas->hidden_ = visibility.hidden;
    return canvas;
}

WebCanvas::~WebCanvas() {
    Unregister();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebCanvas::Unregister() {
    const char* target = selector_.c_str();
    emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseleave_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(kWindow, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(kWindow, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    emscripten_set_resize_callback(kWindow, nullptr, EM_TRUE, nullptr);
}

void* WebCanvas::GlProcAddress(const char* name) {
    // WebGL2 functions link directly, so the renderer's list is all there is
    // to look up (and the page carries no table of every GL function).
#define FF_GL_ADDRESS(type, field, glName)                \
    if (std::strcmp(name, #glName) == 0) {                \
        const type function = &glName;                    \
        void* address = nullptr;                          \
        std::memcpy(&address, &function, sizeof address); \
        return address;                                   \
    }
    FF_GL_FUNCTION_LIST(FF_GL_ADDRESS)
#undef FF_GL_ADDRESS
    return nullptr;
}

void WebCanvas::PollEvents(std::vector<WindowEvent>& events) {
    // A rotation or a zoom may change the pixel ratio without a resize event.
    FitToPage();
    events.swap(pending_);
    pending_.clear();
}

void WebCanvas::FitToPage() {
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size(selector_.c_str(), &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS) return;
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    cssWidth_ = cssW > 0 ? cssW : 1.0;
    cssHeight_ = cssH > 0 ? cssH : 1.0;
    if (w == drawableWidth_ && h == drawableHeight_) return;
    // Resizing reallocates the drawing buffer: only when it really changes
    // (the page gives the canvas its first size before the context exists).
    int currentW = 0, currentH = 0;
    emscripten_get_canvas_element_size(selector_.c_str(), &currentW, &currentH);
    if (currentW != w || currentH != h) emscripten_set_canvas_element_size(selector_.c_str(), w, h);
    drawableWidth_ = w;
    drawableHeight_ = h;
    WindowEvent e = Simple(WindowEvent::Kind::Resized);
    e.width = w;
    e.height = h;
    pending_.push_back(e);
}

void WebCanvas::CssToDrawable(long cssX, long cssY, float& x, float& y) const {
    // Pixel centres, y flipped to count from the bottom.
    const double sx = drawableWidth_ / cssWidth_;
    const double sy = drawableHeight_ / cssHeight_;
    x = static_cast<float>((static_cast<double>(cssX) + 0.5) * sx);
    y = static_cast<float>(drawableHeight_ - (static_cast<double>(cssY) + 0.5) * sy);
}

EM_BOOL WebCanvas::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto* canvas = static_cast<WebCanvas*>(self);
    const PointerTracker::Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? PointerTracker::Phase::Down
                                        : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? PointerTracker::Phase::Move
                                                                             : PointerTracker::Phase::Up;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        float x = 0, y = 0;
        canvas->CssToDrawable(touch.targetX, touch.targetY, x, y);
        canvas->pointers_.Finger(phase, touch.identifier, x, y, canvas->pending_);
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made from touches
}

EM_BOOL WebCanvas::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto* canvas = static_cast<WebCanvas*>(self);
    float x = 0, y = 0;
    canvas->CssToDrawable(event->targetX, event->targetY, x, y);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            canvas->pointers_.MouseButton(event->button, true, x, y, canvas->pending_);
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            canvas->pointers_.MouseButton(event->button, false, x, y, canvas->pending_);
            break;
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            // Its release would go to another element: the press ends here.
            for (unsigned short button = 0; button < 5; ++button)
                canvas->pointers_.MouseButton(button, false, x, y, canvas->pending_);
            break;
        default:
            canvas->pointers_.MouseMoved(x, y, canvas->pending_);
            break;
    }
    return EM_TRUE;
}

EM_BOOL WebCanvas::OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    const Key key = KeyFromWebCode(event->code);
    if (key == Key::None) return EM_FALSE;
    if (!event->repeat) {
        WindowEvent e =
            Simple(type == EMSCRIPTEN_EVENT_KEYDOWN ? WindowEvent::Kind::KeyDown : WindowEvent::Kind::KeyUp);
        e.key = key;
        static_cast<WebCanvas*>(self)->pending_.push_back(e);
    }
    return KeepsDefault(key) ? EM_FALSE : EM_TRUE;
}

EM_BOOL WebCanvas::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    auto* canvas = static_cast<WebCanvas*>(self);
    const bool hidden = event->hidden;
    if (hidden == canvas->hidden_) return EM_FALSE;
    canvas->hidden_ = hidden;
    if (hidden) canvas->pointers_.ReleaseAll(canvas->pending_);
    canvas->pending_.push_back(Simple(hidden ? WindowEvent::Kind::Minimized : WindowEvent::Kind::Restored));
    return EM_FALSE;
}

EM_BOOL WebCanvas::OnResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebCanvas*>(self)->FitToPage();
    return EM_FALSE;
}

}  // namespace ff
