#pragma once
// The game's window: an SDL2 window with a GL 3.3 core context, or an
// OpenGL ES 3.0 one where core is unavailable (or when asked for). High-DPI
// aware: everything is reported in drawable pixels. Works headless with
// SDL_VIDEODRIVER=offscreen.
//
// Pointers as PointerTracker numbers them (the mouse 0, fingers 1..). SDL's
// synthetic mouse-from-touch and touch-from-mouse events are dropped, so one
// press is one pointer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/PointerTracker.hpp"
#include "platform/window/WindowEvent.hpp"

struct SDL_Window;
union SDL_Event;

namespace ff {

struct WindowOptions {
    std::string title = "fistfight";
    int width = 540;  // window size in screen units; a portrait phone shape
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    bool forceGles = false;
    // Multisampling of the window's own framebuffer, dropped silently when the
    // system cannot provide it. Off by default: a software driver takes a tenth
    // of a second to create such a context, and the renderer multisamples in
    // its own target where the GPU makes that cheap.
    int msaaSamples = 0;
};

class SdlWindow {
    struct Private {
        explicit Private() = default;
    };

  public:
    explicit SdlWindow(Private) {}
    static std::unique_ptr<SdlWindow> Create(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The GL loader of the current context, for the renderer.
    static void* GlProcAddress(const char* name);

    bool IsGles() const { return gles_; }
    int MsaaSamples() const { return samples_; }
    void DrawableSize(int& width, int& height) const;
    // Resizes the window so that its drawable is about `width` x `height` pixels.
    void SetDrawableSize(int width, int height);
    bool SetFullscreen(bool on);
    bool IsFullscreen() const;
    bool SetVsync(bool on);
    void MakeCurrent();
    void Swap();

    // Replaces the contents of `events` with what happened since the last call.
    void PollEvents(std::vector<WindowEvent>& events);
    // The same, first sleeping up to `timeoutMs` for something to happen
    // (a paused game waiting to be restored).
    void WaitEvents(std::vector<WindowEvent>& events, int timeoutMs);

  private:
    bool Open(const WindowOptions& options, bool gles, int samples, std::string& error);
    void Close();
    void Translate(const SDL_Event& event, std::vector<WindowEvent>& events);
    void TranslateMouse(const SDL_Event& event, std::vector<WindowEvent>& events);
    void TranslateFinger(const SDL_Event& event, std::vector<WindowEvent>& events);
    void ReleasePointers(std::vector<WindowEvent>& events);
    void CheckDrawableSize(std::vector<WindowEvent>& events);
    void Background(bool minimized, std::vector<WindowEvent>& events);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoInitialised_ = false;
    bool gles_ = false;
    int samples_ = 0;
    bool minimized_ = false;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    PointerTracker pointers_;
};

}  // namespace ff
