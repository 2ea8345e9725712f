#pragma once
// Which fist a prototype move starts with. Moves take it as an int, and any
// value other than 0 counts as Right.

#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/data/Codecs.hpp"

namespace ff {

enum class Side : int32_t { Left = 0, Right = 1 };

template <>
struct EnumNames<Side> {
    static constexpr const char* name = "side";
    static constexpr std::pair<std::string_view, Side> values[] = {{"Left", Side::Left},
                                                                   {"Right", Side::Right}};
};

}  // namespace ff
