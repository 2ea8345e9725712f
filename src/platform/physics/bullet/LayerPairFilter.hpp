#pragma once
// Decides which collision objects Bullet pairs up at all: the layers must
// meet both ways (group & mask), the two parts of one body never pair, and a
// pair without a dynamic body only pairs when a trigger and a moving
// (kinematic) body are involved, as nothing would ever be reported or pushed
// between two bodies that cannot move by themselves.
//
// Each collision object carries its body's slot in its user index and its
// body's type in its second user index (see ObjectTag).

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include "platform/physics/BodySettings.hpp"

class btCollisionObject;

namespace ff {

struct ObjectTag {
    static void Set(btCollisionObject& object, int slot, BodyType type);
    static int Slot(const btCollisionObject& object);
    static BodyType Type(const btCollisionObject& object);
};

class LayerPairFilter final : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

}  // namespace ff
