#pragma once
// Turns a window backend's mouse buttons and touch fingers into the game's
// pointers, the same way for every backend:
// - the mouse is pointer 0 and, like a finger, exists only while pressed:
//   Down on the first button, Move while any button is held, Up when the last
//   one is released; plain hovering is not reported;
// - fingers are pointers 1.. (the lowest free number at touch-down), up to
//   kMaxFingers at once; a second down of a finger already down, and moves or
//   ups of unknown fingers, are ignored.
// Positions are pixels from the bottom-left of the drawable.

#include <cstdint>
#include <vector>

#include "platform/window/WindowEvent.hpp"

namespace ff {

class PointerTracker {
  public:
    static constexpr int kMaxFingers = 10;
    enum class Phase : uint8_t { Down, Move, Up };

    void MouseButton(uint32_t button, bool down, float x, float y, std::vector<WindowEvent>& out);
    void MouseMoved(float x, float y, std::vector<WindowEvent>& out);
    void Finger(Phase phase, int64_t fingerId, float x, float y, std::vector<WindowEvent>& out);
    // Ups for every pointer still held (focus lost, the app sent to the background).
    void ReleaseAll(std::vector<WindowEvent>& out);

  private:
    struct FingerSlot {
        bool used = false;
        int64_t fingerId = 0;
        float x = 0, y = 0;
    };

    uint32_t mouseButtons_ = 0;
    float mouseX_ = 0, mouseY_ = 0;
    FingerSlot fingers_[kMaxFingers];
};

}  // namespace ff
