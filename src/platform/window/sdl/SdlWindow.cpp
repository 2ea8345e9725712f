/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into the game's
 * WindowEvents. Create tries one configuration after another through Open until a context is made.
 * PollEvents and WaitEvents drain the queue through Translate, which hands pointers, size changes
 * and background changes to their own helpers. The stored drawable size links these: Open sets it,
 * CheckDrawableSize updates it, and the pointer helpers scale positions by it.
 */
#include "platform/window/sdl/SdlWindow.hpp"

#include <SDL.h>

namespace ff {

namespace {

// The range cases add an offset to the first key, so Key must list its letters, digits and
// function keys consecutively and in SDL's order. SDLK_e, for example, is 4 past SDLK_a and
// becomes Key::A + 4.
Key KeyFromSdl(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sym - SDLK_F1));
    switch (sym) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        // Translate drops keys that come back as None, so a new key needs a case here before the
        // game can see it.
        default:
            return Key::None;
    }
}

WindowEvent Simple(WindowEvent::Kind kind) {
    WindowEvent e;
    e.kind = kind;
    return e;
}

}  // namespace

// With msaaSamples at 4 the attempts are core with 4, core with 0, ES with 4 and ES with 0;
// forceGles leaves just the two ES ones. If all fail, the error joins their reasons with "; ".
std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowOptions& options, std::string& error) {
    // Touch and mouse stay apart: each reports itself once.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    // The constructor is public for make_unique, but its Private argument keeps outside code from
    // naming it. Owning the object this early lets the destructor clean up on each failing return.
    auto window = std::make_unique<SdlWindow>(Private{});
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Set after success alone, so that the destructor's quit pairs with an init that really
    // happened.
    window->videoInitialised_ = true;

    // Core first, ES where core is missing; multisampling is a wish, not a need.
    std::string failures;
    for (const bool gles : {false, true}) {
        if (options.forceGles && !gles) continue;
        for (const int samples : {options.msaaSamples, 0}) {
            std::string attemptError;
            if (window->Open(options, gles, samples, attemptError)) return window;
            failures += (failures.empty() ? "" : "; ") + attemptError;
            // Without multisampling the second pass would repeat the attempt that has just failed.
            if (options.msaaSamples <= 0) break;
        }
    }
    error = failures;
    return nullptr;
}

SdlWindow::~SdlWindow() {
    // The context and window go first, while the video subsystem they belong to is still running.
    Close();
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Makes one attempt. A failure leaves both handles null, so Create can call it again on the same
// object.
bool SdlWindow::Open(const WindowOptions& options, bool gles, int samples, std::string& error) {
    // Attributes are global to SDL and outlast a failed attempt, so each attempt starts from the
    // defaults. They must be set before the window is created, since its pixel format is chosen
    // then; that is why each attempt makes a new window.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!window_ || !context_) {
        // The message is fetched before Close, whose SDL calls could replace it.
        error = std::string(gles ? "GLES 3.0" : "GL 3.3 core") + " context: " + SDL_GetError();
        Close();
        return false;
    }
    gles_ = gles;
    // This is the number asked for, not one read back from the driver.
    samples_ = samples;
    // Creating the context made it current, which setting the swap interval requires. The result
    // is ignored: a window without vsync is still usable.
    SetVsync(options.vsync);
    // Records the starting size, so CheckDrawableSize reports a resize only once the size differs
    // from this.
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    error.clear();
    return true;
}

// Clearing the handles makes a second call harmless, as when the destructor runs after a failed
// Open.
void SdlWindow::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

// Asks SDL directly, so the answer can be ahead of the stored size until the size event has been
// translated.
void SdlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

// The stored size is left alone here; it follows when the size event passes through
// CheckDrawableSize.
void SdlWindow::SetDrawableSize(int width, int height) {
    int windowWidth = 0, windowHeight = 0, drawableWidth = 0, drawableHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
    // High-DPI screens have more drawable pixels than window units.
    const double scale =
        windowWidth > 0 && drawableWidth > 0 ? static_cast<double>(drawableWidth) / windowWidth : 1.0;
    // Adding 0.5 before the cast rounds to the nearest unit. With a 540-unit window of 1080 pixels
    // the scale is 2, so a width of 720 pixels asks for 360 units.
    SDL_SetWindowSize(window_, static_cast<int>(width / scale + 0.5), static_cast<int>(height / scale + 0.5));
}

bool SdlWindow::SetFullscreen(bool on) {
    // The desktop variant keeps the screen's current mode rather than switching resolution.
    return SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool SdlWindow::IsFullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so the test also holds for the mode
    // SetFullscreen uses.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlWindow::SetVsync(bool on) {
    if (!on) return SDL_GL_SetSwapInterval(0) == 0;
    // Adaptive sync where offered, plain vsync otherwise.
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

void SdlWindow::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

void* SdlWindow::GlProcAddress(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

void SdlWindow::PollEvents(std::vector<WindowEvent>& events) {
    events.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Translate(event, events);
}

void SdlWindow::WaitEvents(std::vector<WindowEvent>& events, int timeoutMs) {
    events.clear();
    SDL_Event event;
    // Zero means that no event came in time, and the list stays empty.
    if (SDL_WaitEventTimeout(&event, timeoutMs) == 0) return;
    // The wait has already taken this event off the queue, so it must be translated before the
    // rest are polled.
    Translate(event, events);
    while (SDL_PollEvent(&event))
        Translate(event, events);
}

// One SDL event may add no WindowEvent, one or several; types without a case are ignored.
void SdlWindow::Translate(const SDL_Event& event, std::vector<WindowEvent>& events) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            events.push_back(Simple(WindowEvent::Kind::Quit));
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            Background(true, events);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Background(false, events);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key key = KeyFromSdl(event.key.keysym.sym);
            // Holding a key makes the system repeat the press; the game gets just the first.
            if (key == Key::None || event.key.repeat != 0) break;
            WindowEvent e =
                Simple(event.type == SDL_KEYDOWN ? WindowEvent::Kind::KeyDown : WindowEvent::Kind::KeyUp);
            e.key = key;
            events.push_back(e);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            TranslateMouse(event, events);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            TranslateFinger(event, events);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    events.push_back(Simple(WindowEvent::Kind::FocusGained));
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A press whose release goes elsewhere must not stay held.
                    ReleasePointers(events);
                    // Pointers are released first, so their events stand ahead of FocusLost in the
                    // list.
                    events.push_back(Simple(WindowEvent::Kind::FocusLost));
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    Background(true, events);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    Background(false, events);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    events.push_back(Simple(WindowEvent::Kind::Exposed));
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                // Moving to another display can change the pixel density, and with it the drawable
                // size, while the window units stay the same.
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    CheckDrawableSize(events);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void SdlWindow::TranslateMouse(const SDL_Event& event, std::vector<WindowEvent>& events) {
    const bool motion = event.type == SDL_MOUSEMOTION;
    // Motion and button events keep the mouse id in different members of the union, so the type
    // decides which one is read.
    if ((motion ? event.motion.which : event.button.which) == SDL_TOUCH_MOUSEID) return;
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    const int mx = motion ? event.motion.x : event.button.x;
    const int my = motion ? event.motion.y : event.button.y;
    // Pixel centres, y flipped to count from the bottom.
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowW > 0 ? windowW : 1);
    // The fallback to 1 avoids dividing by zero when the window has no height.
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowH > 0 ? windowH : 1);
    const float x = (static_cast<float>(mx) + 0.5f) * sx;
    // In a 540x960 window with a 1080x1920 drawable, both scales are 2. The mouse at (270, 700)
    // gives x = 270.5 * 2 = 541 and y = 1920 - 700.5 * 2 = 519.
    const float y = static_cast<float>(drawableHeight_) - (static_cast<float>(my) + 0.5f) * sy;
    if (motion) {
        pointers_.MouseMoved(x, y, events);
    } else {
        pointers_.MouseButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN, x, y, events);
    }
}

void SdlWindow::TranslateFinger(const SDL_Event& event, std::vector<WindowEvent>& events) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    if (f.touchId == SDL_MOUSE_TOUCHID) return;
    // SDL gives finger positions as fractions of the window from 0 to 1, so no window size is
    // needed. On a 1080x1920 drawable, (0.25, 0.25) becomes (270, 1440).
    const float x = f.x * static_cast<float>(drawableWidth_);
    const float y = (1.0f - f.y) * static_cast<float>(drawableHeight_);
    // Translate sends just the three finger types here, so what is neither down nor up is a move.
    const PointerTracker::Phase phase = event.type == SDL_FINGERDOWN ? PointerTracker::Phase::Down
                                        : event.type == SDL_FINGERUP ? PointerTracker::Phase::Up
                                                                     : PointerTracker::Phase::Move;
    pointers_.Finger(phase, f.fingerId, x, y, events);
}

void SdlWindow::ReleasePointers(std::vector<WindowEvent>& events) {
    pointers_.ReleaseAll(events);
}

void SdlWindow::CheckDrawableSize(std::vector<WindowEvent>& events) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // SDL may send several events for one change; those that find the size already stored add
    // nothing.
    if (w == drawableWidth_ && h == drawableHeight_) return;
    // Stored at once, so pointer events later in the same batch are scaled to the new size.
    drawableWidth_ = w;
    drawableHeight_ = h;
    WindowEvent e = Simple(WindowEvent::Kind::Resized);
    e.width = w;
    e.height = h;
    events.push_back(e);
}

void SdlWindow::Background(bool minimized, std::vector<WindowEvent>& events) {
    // Both app and window events lead here, and one change may bring both, such as
    // DIDENTERBACKGROUND and then MINIMIZED; the second is dropped. So is a RESTORED event with no
    // minimising before it, as after leaving the maximised state.
    if (minimized == minimized_) return;
    minimized_ = minimized;
    // Ends held presses before Minimized is reported, since their real releases may not arrive
    // while the game is in the background.
    if (minimized) ReleasePointers(events);
    events.push_back(Simple(minimized ? WindowEvent::Kind::Minimized : WindowEvent::Kind::Restored));
}

}  // namespace ff
