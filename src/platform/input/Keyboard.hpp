#pragma once
// Keyboard state per frame: held, went down this frame, went up this frame.
// Backends and scripts queue key events between frames; the frame loop
// applies them at the start of each frame.

#include <bitset>
#include <span>
#include <vector>

#include "platform/input/Key.hpp"

namespace ff {

struct KeyEvent {
    Key key = Key::None;
    bool down = false;
};

class Keyboard {
  public:
    Keyboard() { queue_.reserve(32); }

    void QueueDown(Key key) { queue_.push_back({key, true}); }
    void QueueUp(Key key) { queue_.push_back({key, false}); }
    void BeginFrame();

    bool IsHeld(Key key) const { return held_[Index(key)]; }
    bool WentDown(Key key) const { return down_[Index(key)]; }
    bool WentUp(Key key) const { return up_[Index(key)]; }
    // Events queued for the next frame (recordings read them).
    std::span<const KeyEvent> Queued() const { return queue_; }

  private:
    static size_t Index(Key key) { return static_cast<size_t>(key); }
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    std::bitset<kKeys> held_, down_, up_;
    std::vector<KeyEvent> queue_;
};

}  // namespace ff
