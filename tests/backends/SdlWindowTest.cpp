/*
 * Puts hand-built SDL events into SDL's queue and checks the WindowEvents that SdlWindow makes of
 * them. The fixture creates a window on the offscreen video driver, so no display is needed; its
 * static helpers push one raw event each, and Poll drains the queue into events_. Tests usually
 * push a whole sequence before polling, which checks the order and the state carried from one
 * event to the next as well as each translation. Poll returns a reference to the shared events_,
 * so a later Poll changes what an earlier reference shows.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GlDriverLeaks.hpp"
#include "platform/window/sdl/SdlWindow.hpp"

namespace ff {
namespace {

// Width and height differ, so swapped axes would show in the expected coordinates.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

using Kind = WindowEvent::Kind;
using PKind = PointerEvent::Kind;

class SdlWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.msaaSamples = 0;
        std::string error;
        window_ = SdlWindow::Create(options, error);
        ASSERT_TRUE(window_) << error;
        PinLoadedLibraries();
        window_->PollEvents(events_);  // whatever creating the window reported
    }

    const std::vector<WindowEvent>& Poll() {
        window_->PollEvents(events_);
        return events_;
    }

    // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
    // value on error. The assertion leaves only this helper, so the calling test goes on after a
    // failure.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    // Touch positions are fractions of the window from 0 to 1, with y counted from the top. The
    // touch id separates real fingers from touches SDL makes out of mouse input, which carry
    // SDL_MOUSE_TOUCHID.
    static void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }

    // Positions are in window coordinates from the top left. `which` names the mouse;
    // SDL_TOUCH_MOUSEID there marks a click that SDL made from a touch.
    static void Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }

    static void Motion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        Push(e);
    }

    static void KeyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        Push(e);
    }

    // The window id stays 0 here and in the other helpers, so the tests depend on SdlWindow taking
    // events without matching that id to its own window.
    static void Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        Push(e);
    }

    std::unique_ptr<SdlWindow> window_;
    std::vector<WindowEvent> events_;
};

void ExpectPointer(const WindowEvent& e, PKind kind, int id, float x, float y) {
    // Fatal, because the pointer fields are only worth comparing when the event is a pointer
    // event.
    ASSERT_EQ(e.kind, Kind::Pointer);
    EXPECT_EQ(e.pointer.kind, kind);
    EXPECT_EQ(e.pointer.pointerId, id);
    EXPECT_NEAR(e.pointer.x, x, 0.01f);
    EXPECT_NEAR(e.pointer.y, y, 0.01f);
}

TEST_F(SdlWindowTest, FingersBecomePointersFromOneInDrawablePixelsFromTheBottom) {
    Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 88, 0.5f, 1.0f);
    Finger(SDL_FINGERMOTION, 77, 0.3f, 0.5f);
    Finger(SDL_FINGERUP, 77, 0.3f, 0.5f);
    Finger(SDL_FINGERDOWN, 99, 1.0f, 0.0f);                    // takes the freed number 1
    Finger(SDL_FINGERMOTION, 55, 0.1f, 0.1f);                  // never went down
    Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f, SDL_MOUSE_TOUCHID);  // synthesised from the mouse
    const auto& events = Poll();
    ASSERT_EQ(events.size(), 5u);
    // SDL counts y from the top and the result counts from the bottom: 0.25 down a height of 960
    // becomes 0.75 * 960 = 720, and x is 0.25 * 540 = 135.
    ExpectPointer(events[0], PKind::Down, 1, 0.25f * kWidth, 0.75f * kHeight);
    ExpectPointer(events[1], PKind::Down, 2, 0.5f * kWidth, 0.0f);
    ExpectPointer(events[2], PKind::Move, 1, 0.3f * kWidth, 0.5f * kHeight);
    ExpectPointer(events[3], PKind::Up, 1, 0.3f * kWidth, 0.5f * kHeight);
    // Finger 99 gets number 1 because finger 77 gave it up, while finger 88 still holds 2.
    ExpectPointer(events[4], PKind::Down, 1, 1.0f * kWidth, 1.0f * kHeight);
}

TEST_F(SdlWindowTest, MouseIsPointerZeroOnlyWhileAButtonIsHeld) {
    Motion(5, 5);  // hovering: nothing
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 9, 19);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 9, 19);  // a second button adds nothing
    Motion(100, 200);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 200);  // still held by the right button
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 101, 201);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID);  // synthesised from touch
    Motion(2, 2, SDL_TOUCH_MOUSEID);
    const auto& events = Poll();
    ASSERT_EQ(events.size(), 3u);
    // Pixel centres, y from the bottom (window and drawable are the same size here).
    ExpectPointer(events[0], PKind::Down, 0, 9.5f, kHeight - 19.5f);
    // The centre of pixel (100, 200) is (100.5, 200.5), which gives y = 960 - 200.5 = 759.5 from
    // the bottom.
    ExpectPointer(events[1], PKind::Move, 0, 100.5f, kHeight - 200.5f);
    // The Up comes from the last button released, so it carries (101, 201) and not the place where
    // the left button was let go.
    ExpectPointer(events[2], PKind::Up, 0, 101.5f, kHeight - 201.5f);
}

TEST_F(SdlWindowTest, KeysMapWithoutRepeatsAndUnknownKeysAreDropped) {
    struct Case {
        SDL_Keycode sym;
        Key key;
    };
    // Letters, digits and function keys are sampled at both ends of their ranges, where an
    // off-by-one in the mapping would show. The main and keypad Enter keys share one Key.
    const Case cases[] = {{SDLK_a, Key::A},           {SDLK_z, Key::Z},          {SDLK_0, Key::Num0},
                          {SDLK_9, Key::Num9},        {SDLK_F1, Key::F1},        {SDLK_F12, Key::F12},
                          {SDLK_SPACE, Key::Space},   {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter},
                          {SDLK_ESCAPE, Key::Escape}, {SDLK_LEFT, Key::Left},    {SDLK_DOWN, Key::Down}};
    for (const Case& c : cases) {
        KeyEvent(SDL_KEYDOWN, c.sym);
        KeyEvent(SDL_KEYDOWN, c.sym, 1);
        KeyEvent(SDL_KEYUP, c.sym);
        KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT);
        const auto& events = Poll();
        // Four events go in and two come out: the repeated press and the shift key, which has no
        // mapping, must leave nothing.
        ASSERT_EQ(events.size(), 2u) << KeyName(c.key);
        EXPECT_EQ(events[0].kind, Kind::KeyDown);
        EXPECT_EQ(events[0].key, c.key);
        EXPECT_EQ(events[1].kind, Kind::KeyUp);
        EXPECT_EQ(events[1].key, c.key);
    }
}

TEST_F(SdlWindowTest, LosingFocusOrGoingToTheBackgroundReleasesHeldPointers) {
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);  // already released
    Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_RESTORED);  // restoring from maximised is no news
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    const auto& events = Poll();
    std::vector<Kind> kinds;
    for (const WindowEvent& e : events)
        kinds.push_back(e.kind);
    // The releases come before the FocusLost or Minimized event that caused them, so a receiver
    // has no pointer held when it hears of the change. The second Minimized and the second
    // Restored add nothing.
    const std::vector<Kind> expected = {Kind::Pointer,   Kind::Pointer,     Kind::Pointer, Kind::Pointer,
                                        Kind::FocusLost, Kind::FocusGained, Kind::Pointer, Kind::Pointer,
                                        Kind::Minimized, Kind::Restored,    Kind::Quit};
    // Fatal, since the checks below index into events and need this exact sequence.
    ASSERT_EQ(kinds, expected);
    EXPECT_EQ(events[2].pointer.kind, PKind::Up);
    // The mouse is released first although the finger went down before it.
    EXPECT_EQ(events[2].pointer.pointerId, 0);
    EXPECT_EQ(events[3].pointer.kind, PKind::Up);
    EXPECT_EQ(events[3].pointer.pointerId, 1);
    EXPECT_EQ(events[6].pointer.kind, PKind::Down);
    EXPECT_EQ(events[7].pointer.kind, PKind::Up);
    EXPECT_EQ(events[7].pointer.pointerId, 1);
}

TEST_F(SdlWindowTest, ReportsDrawableSizeResizesAndFullscreenSwitches) {
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);

    // SdlWindow's handle is reached through the GL context that is current on this thread. The
    // resize event comes from SDL itself here and is not pushed by the test.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 300, 400);
    const auto& events = Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Resized);
    EXPECT_EQ(events[0].width, 300);
    EXPECT_EQ(events[0].height, 400);
    // Pointers follow the new size.
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.0f);
    // Half of the new width 300 is 150, and the top edge is now 400 from the bottom. This Poll
    // refills the vector that `events` refers to, so the resize checks have to come first.
    ExpectPointer(Poll().at(0), PKind::Down, 1, 150.0f, 400.0f);

    EXPECT_FALSE(window_->IsFullscreen());
    // The driver may refuse fullscreen, so the state is checked only after a successful switch.
    // Leaving fullscreen has to succeed either way, even if it was never entered.
    if (window_->SetFullscreen(true)) {
        EXPECT_TRUE(window_->IsFullscreen());
    }
    EXPECT_TRUE(window_->SetFullscreen(false));
    EXPECT_FALSE(window_->IsFullscreen());
}

}  // namespace
}  // namespace ff
