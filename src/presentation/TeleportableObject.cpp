/*
 * Offers a jump to a node or to a point under one operation name; the node form reads the world
 * position and hands it to the point form.
 */
#include "presentation/TeleportableObject.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/Node.hpp"

namespace ff {

void TeleportableObject::Describe(TypeBuilder<TeleportableObject>& type) {
    // The casts choose the overload, since the bare address would be ambiguous.
    type.Operation("TeleportTo",
                   static_cast<void (TeleportableObject::*)(Node*)>(&TeleportableObject::TeleportTo));
    type.Operation("TeleportTo",
                   static_cast<void (TeleportableObject::*)(Vec3)>(&TeleportableObject::TeleportTo));
}
FF_REGISTER_COMPONENT(TeleportableObject)

void TeleportableObject::TeleportTo(Node* point) {
    if (point) TeleportTo(point->WorldPosition());
}

void TeleportableObject::TeleportTo(Vec3 position) {
    GetNode().SetWorldPosition(position);
}

}  // namespace ff
