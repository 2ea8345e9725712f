#pragma once
// One pointer (finger or mouse) event in screen pixels from the bottom-left.

#include <cstdint>

namespace ff {

struct PointerEvent {
    enum class Kind : uint8_t { Down, Move, Up };
    Kind kind = Kind::Down;
    int pointerId = 0;  // the mouse is pointer 0; fingers count from 1
    float x = 0;
    float y = 0;
};

}  // namespace ff
