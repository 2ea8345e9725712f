/*
 * Writes the object's x and z into the home point: an object at (3, 2, 5) moves a point of height
 * 0 to (3, 0, 5).
 */
#include "presentation/FreeMoving.hpp"

#include "platform/data/TypeRegistry.hpp"

namespace ff {

void FreeMoving::Describe(TypeBuilder<FreeMoving>& type) {
    type.Field("homePoint", &FreeMoving::homePoint);
}
FF_REGISTER_COMPONENT(FreeMoving)

void FreeMoving::EveryFrame() {
    Node* home = homePoint.Get();
    if (!home) return;
    const Vec3 own = GetNode().WorldPosition();
    home->SetWorldPosition({own.x, home->WorldPosition().y, own.z});
}

}  // namespace ff
