/*
 * Overwrites the punch control's enemy with the node of the object handed in; with no control set,
 * the call does nothing.
 */
#include "flow/EnemyAim.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"
#include "player/HandsButton.hpp"

namespace ff {

void EnemyAim::Describe(TypeBuilder<EnemyAim>& type) {
    type.Field("handsButton", &EnemyAim::handsButton);
    type.Operation("Initialize", &EnemyAim::Initialize);
}
FF_REGISTER_COMPONENT(EnemyAim)

void EnemyAim::Initialize(SceneObject& obj) {
    if (handsButton) handsButton->enemy = obj.GetNode();
}

}  // namespace ff
