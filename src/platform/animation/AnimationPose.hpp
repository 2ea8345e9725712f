#pragma once
// What sampling the current state gives: per target, offsets and factors to
// apply on top of the target's rest pose. Fixed size, so a frame's sampling
// allocates nothing.

#include <array>
#include <cstdint>

#include "platform/core/Vec3.hpp"

namespace ff {

enum class AnimationProperty : uint8_t {
    Position,  // offset added to the rest position (world units, pixels on UI nodes)
    Scale,     // multiplier of the rest scale
    Rotation,  // Euler degrees added to the rest rotation
    Alpha,     // opacity 0..1
};

inline constexpr uint8_t PropertyBit(AnimationProperty p) {
    return static_cast<uint8_t>(1u << static_cast<int>(p));
}

// A property a state leaves alone reads as its neutral value here.
struct AnimationTargetPose {
    Vec3 position = Vec3::Zero();
    Vec3 scale = Vec3::One();
    Vec3 rotation = Vec3::Zero();
    float alpha = 1.0f;
};

struct AnimationPose {
    static constexpr int kMaxTargets = 8;
    // Indexed like AnimationController::targets; the first `count` are used.
    std::array<AnimationTargetPose, kMaxTargets> targets{};
    int count = 0;
};

}  // namespace ff
