#pragma once
// 32-bit integer arithmetic that stops at the type's limits instead of
// wrapping: money and scores are summed from scene values and saved, and a
// wrapped sum would be stored as a large debt.

#include <cstdint>
#include <limits>

namespace ff {

constexpr int32_t ClampToInt32(int64_t value) {
    constexpr int64_t low = std::numeric_limits<int32_t>::min();
    constexpr int64_t high = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value < low ? low : value > high ? high : value);
}

constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
    return ClampToInt32(int64_t{a} + int64_t{b});
}

constexpr int32_t SaturatingSub(int32_t a, int32_t b) {
    return ClampToInt32(int64_t{a} - int64_t{b});
}

// Truncated toward zero like a cast, but a value past the limits gives the
// limit and one that is not a number gives 0 (a plain cast is undefined there).
constexpr int32_t SaturatingInt(float value) {
    if (!(value == value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace ff
