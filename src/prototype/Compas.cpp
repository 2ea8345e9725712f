/*
 * Refreshes a signed angle each frame from three nodes, for others to read through Angle. Both
 * directions start at the root node.
 */
#include "prototype/Compas.hpp"

#include "platform/core/MathHelpers.hpp"
#include "platform/data/TypeRegistry.hpp"

namespace ff {

void Compas::Describe(TypeBuilder<Compas>& type) {
    type.Field("enemyRootTransform", &Compas::enemyRootTransform);
    type.Field("rootTransform", &Compas::rootTransform);
    type.Field("forwardTransform", &Compas::forwardTransform);
    type.Field("angle", &Compas::angle);
}
FF_REGISTER_COMPONENT(Compas)

void Compas::EveryFrame() {
    const Node* enemy = enemyRootTransform.Get();
    const Node* root = rootTransform.Get();
    const Node* forward = forwardTransform.Get();
    // With a node gone the last angle stands.
    if (!enemy || !root || !forward) return;
    // The order of the two directions decides the sign; swapping them would flip it, and with it
    // the fist Fighter::Punch picks.
    const Vec3 toEnemy = enemy->WorldPosition() - root->WorldPosition();
    const Vec3 toForward = forward->WorldPosition() - root->WorldPosition();
    // Signed about world +z; a zero z of the cross product counts as positive.
    angle = SignedAngle(toEnemy, toForward, Vec3{0.0f, 0.0f, 1.0f});
}

}  // namespace ff
