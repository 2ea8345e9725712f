#pragma once
// Handle of a body in the physics world. The generation changes whenever a
// slot is reused, so an id kept past its body's destruction never names the
// body that took its place.

#include <cstdint>

namespace ff {

struct PhysicsBodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a body

    constexpr bool IsNull() const { return generation == 0; }
    constexpr bool operator==(const PhysicsBodyId&) const = default;
};

}  // namespace ff
