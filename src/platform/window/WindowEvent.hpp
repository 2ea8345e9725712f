#pragma once
// What the window reports between two frames, free of any backend's types.

#include <cstdint>

#include "platform/input/Key.hpp"
#include "platform/input/PointerEvent.hpp"

namespace ff {

struct WindowEvent {
    enum class Kind : uint8_t {
        Pointer,  // `pointer` is set: pixels from the bottom-left of the drawable
        KeyDown,  // `key` is set; auto-repeats are not reported
        KeyUp,
        FocusGained,
        FocusLost,  // pointers still held get their Up first
        Minimized,  // also the app going to the background on phones
        Restored,
        Resized,  // `width` x `height` is the new drawable size in pixels
        Exposed,  // uncovered: what it showed must be drawn again
        Quit,
    };
    Kind kind = Kind::Quit;
    PointerEvent pointer;
    Key key = Key::None;
    int width = 0;
    int height = 0;
};

}  // namespace ff
