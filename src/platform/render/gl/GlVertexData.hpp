#pragma once
// Small helpers every pass uses to fill and describe its vertex buffers.

#include <cstddef>
#include <cstdint>

#include "platform/core/MathHelpers.hpp"

namespace ff {

// A colour channel as the byte a normalised GL_UNSIGNED_BYTE attribute reads.
inline uint8_t ColorByte(float v) {
    return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

// An offset into the bound buffer, in the pointer GL's attribute calls take.
inline const void* BufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace ff
