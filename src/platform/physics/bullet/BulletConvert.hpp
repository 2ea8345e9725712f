#pragma once
// Our math types to Bullet's and back.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/core/Quat.hpp"
#include "platform/core/Vec3.hpp"

namespace ff {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// A zero quaternion would turn into a basis of NaNs; treat it as no rotation.
inline btQuaternion ToBt(const Quat& q) {
    if (Dot(q, q) < 1e-12f) {
        return btQuaternion::getIdentity();
    }
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

inline btTransform ToBt(Vec3 position, const Quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace ff
