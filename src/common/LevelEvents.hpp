#pragma once
// A walking level's start, loss and win, told to whoever keeps a tally of the
// level (the coin tally) without it knowing the level's controller. The
// controller raises them; the loss and the win when the result is shown, so
// coins still flying count.

#include "platform/signal/WorldSignal.hpp"

namespace ff {

class Node;

struct LevelEvents {
    static inline WorldSignal<Node&> LevelStartedHandler;  // the controller's node
    static inline WorldSignal<> LevelFailedHandler;
    static inline WorldSignal<> LevelFinishedHandler;
};

}  // namespace ff
