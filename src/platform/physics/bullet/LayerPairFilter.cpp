/*
 * Stores a body's slot and type as two integers on its Bullet collision object, then reads them
 * back in the broadphase to accept or reject a pair. Both tags must be set before the filter sees
 * the object.
 */
#include "platform/physics/bullet/LayerPairFilter.hpp"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace ff {

void ObjectTag::Set(btCollisionObject& object, int slot, BodyType type) {
    object.setUserIndex(slot);
    object.setUserIndex2(static_cast<int>(type));
}

int ObjectTag::Slot(const btCollisionObject& object) {
    return object.getUserIndex();
}

BodyType ObjectTag::Type(const btCollisionObject& object) {
    return static_cast<BodyType>(object.getUserIndex2());
}

bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    // Group 1 with mask 2 against group 2 with mask 2 fails: 1 & 2 is 0, even though the other
    // direction matches.
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) {
        return false;
    }
    const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    if (ObjectTag::Slot(*object0) == ObjectTag::Slot(*object1)) {
        return false;
    }
    const BodyType type0 = ObjectTag::Type(*object0);
    const BodyType type1 = ObjectTag::Type(*object1);
    if (type0 == BodyType::Dynamic || type1 == BodyType::Dynamic) {
        return true;
    }
    // Two solid kinematic bodies end as false here, while a static trigger and a kinematic body
    // pair.
    const bool trigger = !object0->hasContactResponse() || !object1->hasContactResponse();
    return trigger && (type0 == BodyType::Kinematic || type1 == BodyType::Kinematic);
}

}  // namespace ff
