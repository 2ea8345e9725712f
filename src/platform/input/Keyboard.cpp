/*
 * Turns the key events queued since the last frame into held bits and one-frame down and up edges.
 */
#include "platform/input/Keyboard.hpp"

namespace ff {

void Keyboard::BeginFrame() {
    down_.reset();
    up_.reset();
    for (const KeyEvent& e : queue_) {
        const size_t i = Index(e.key);
        if (e.down) {
            // A repeated down while held makes no second edge; a down and up in one batch set
            // both.
            if (!held_[i]) down_[i] = true;
            held_[i] = true;
        } else {
            if (held_[i]) up_[i] = true;
            held_[i] = false;
        }
    }
    queue_.clear();
}

}  // namespace ff
