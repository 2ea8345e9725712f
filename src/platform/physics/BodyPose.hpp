#pragma once
// Where a body is: the placement of its origin.

#include "platform/core/Quat.hpp"
#include "platform/core/Vec3.hpp"

namespace ff {

struct BodyPose {
    Vec3 position;
    Quat rotation;
};

}  // namespace ff
