/*
 * Keeps just enough state to pair every reported Down with one Up: a bit mask for the mouse
 * buttons and a table of finger slots. Callers pass the list that receives the events, and the
 * last positions are stored so that ReleaseAll can report Ups without new input.
 */
#include "platform/window/PointerTracker.hpp"

namespace ff {

namespace {

WindowEvent PointerAt(PointerEvent::Kind kind, int id, float x, float y) {
    WindowEvent e;
    e.kind = WindowEvent::Kind::Pointer;
    e.pointer.kind = kind;
    e.pointer.pointerId = id;
    e.pointer.x = x;
    e.pointer.y = y;
    return e;
}

}  // namespace

void PointerTracker::MouseButton(uint32_t button, bool down, float x, float y,
                                 std::vector<WindowEvent>& out) {
    mouseX_ = x;
    mouseY_ = y;
    // Masking keeps the shift below 32, where it is defined; button 33 therefore shares a bit with
    // button 1.
    const uint32_t bit = 1u << (button & 31u);
    if (down) {
        // Tested before the bit is set, so pressing a second button adds no second Down.
        if (mouseButtons_ == 0) out.push_back(PointerAt(PointerEvent::Kind::Down, 0, x, y));
        mouseButtons_ |= bit;
    } else if ((mouseButtons_ & bit) != 0) {
        mouseButtons_ &= ~bit;
        if (mouseButtons_ == 0) out.push_back(PointerAt(PointerEvent::Kind::Up, 0, x, y));
    }
}

void PointerTracker::MouseMoved(float x, float y, std::vector<WindowEvent>& out) {
    mouseX_ = x;
    mouseY_ = y;
    if (mouseButtons_ != 0) out.push_back(PointerAt(PointerEvent::Kind::Move, 0, x, y));
}

void PointerTracker::Finger(Phase phase, int64_t fingerId, float x, float y, std::vector<WindowEvent>& out) {
    int slot = -1;
    for (int i = 0; i < kMaxFingers; ++i) {
        if (fingers_[i].used && fingers_[i].fingerId == fingerId) slot = i;
    }
    if (phase == Phase::Down) {
        if (slot >= 0) return;  // already down: a duplicate report
        // Takes the first free slot: with fingers in slots 0 and 2, a new one gets slot 1 and is
        // pointer 2, as 0 belongs to the mouse.
        for (int i = 0; i < kMaxFingers && slot < 0; ++i) {
            if (!fingers_[i].used) slot = i;
        }
        if (slot < 0) return;  // more fingers than we track
        fingers_[slot] = {true, fingerId, x, y};
        out.push_back(PointerAt(PointerEvent::Kind::Down, slot + 1, x, y));
        return;
    }
    if (slot < 0) return;
    fingers_[slot].x = x;
    fingers_[slot].y = y;
    if (phase == Phase::Up) {
        fingers_[slot].used = false;
        out.push_back(PointerAt(PointerEvent::Kind::Up, slot + 1, x, y));
    } else {
        out.push_back(PointerAt(PointerEvent::Kind::Move, slot + 1, x, y));
    }
}

// Clears the state as well, so a late release from the backend finds nothing held and is ignored.
void PointerTracker::ReleaseAll(std::vector<WindowEvent>& out) {
    if (mouseButtons_ != 0) out.push_back(PointerAt(PointerEvent::Kind::Up, 0, mouseX_, mouseY_));
    mouseButtons_ = 0;
    for (int i = 0; i < kMaxFingers; ++i) {
        if (!fingers_[i].used) continue;
        fingers_[i].used = false;
        out.push_back(PointerAt(PointerEvent::Kind::Up, i + 1, fingers_[i].x, fingers_[i].y));
    }
}

}  // namespace ff
