// How window backends number and report pointers.

#include "platform/window/PointerTracker.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ff {
namespace {

// "Down 1 (10,20)"-style lines of the pointer events.
std::vector<std::string> EventLines(const std::vector<WindowEvent>& events) {
    std::vector<std::string> out;
    // The pointer member is read without looking at what sort of event it is, so the list passed
    // in must hold pointer events alone.
    for (const WindowEvent& e : events) {
        const char* kind = e.pointer.kind == PointerEvent::Kind::Down   ? "Down"
                           : e.pointer.kind == PointerEvent::Kind::Move ? "Move"
                                                                        : "Up";
        // The casts cut coordinates to whole numbers, so the expected lines can be written
        // exactly; a difference below one pixel would not show.
        out.push_back(std::string(kind) + " " + std::to_string(e.pointer.pointerId) + " (" +
                      std::to_string(static_cast<int>(e.pointer.x)) + "," +
                      std::to_string(static_cast<int>(e.pointer.y)) + ")");
    }
    return out;
}

using Phase = PointerTracker::Phase;

// Numbers start at 1 for fingers: 501 takes 1 and 502 takes 2. The second Down of 501 and the Move
// of 999 add no line, which is why seven reports give five events.
TEST(PointerTracker, FingersTakeTheLowestFreeNumberAndStrayReportsAreIgnored) {
    PointerTracker tracker;
    std::vector<WindowEvent> events;
    tracker.Finger(Phase::Down, 501, 10, 20, events);
    tracker.Finger(Phase::Down, 502, 30, 40, events);
    tracker.Finger(Phase::Down, 501, 11, 21, events);  // duplicate down
    tracker.Finger(Phase::Move, 999, 1, 1, events);    // never went down
    tracker.Finger(Phase::Up, 501, 12, 22, events);
    tracker.Finger(Phase::Down, 503, 50, 60, events);  // takes the freed number 1
    tracker.Finger(Phase::Move, 502, 31, 41, events);
    EXPECT_EQ(EventLines(events),
              (std::vector<std::string>{"Down 1 (10,20)", "Down 2 (30,40)", "Up 1 (12,22)", "Down 1 (50,60)",
                                        "Move 2 (31,41)"}));
}

TEST(PointerTracker, TheMouseIsOnePointerWhileAnyButtonIsHeldAndReleaseAllEndsEverything) {
    PointerTracker tracker;
    std::vector<WindowEvent> events;
    tracker.MouseMoved(1, 1, events);  // hovering is not a pointer
    // The first button pressed opens pointer 0. Pressing button 3 as well adds no second Down, and
    // letting go of button 1 adds no Up while 3 is still held.
    tracker.MouseButton(1, true, 5, 5, events);
    tracker.MouseButton(3, true, 5, 5, events);
    tracker.MouseButton(1, false, 6, 6, events);
    tracker.MouseMoved(7, 7, events);
    tracker.Finger(Phase::Down, 8, 70, 80, events);
    // Each Up carries the last position known for its pointer, (7,7) for the mouse and (70,80) for
    // the finger, because ReleaseAll is given no coordinates.
    tracker.ReleaseAll(events);
    tracker.MouseButton(3, false, 9, 9, events);  // already released
    EXPECT_EQ(EventLines(events), (std::vector<std::string>{"Down 0 (5,5)", "Move 0 (7,7)", "Down 1 (70,80)",
                                                            "Up 0 (7,7)", "Up 1 (70,80)"}));
}

}  // namespace
}  // namespace ff
