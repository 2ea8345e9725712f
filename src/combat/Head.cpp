#include "combat/Head.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/physics/PhysicsBody.hpp"

namespace ff {

void Head::Describe(TypeBuilder<Head>& type) {
    type.Field("defPos", &Head::defPos);
    type.Field("physicsBody", &Head::physicsBody);
    type.Field("returnSpeed", &Head::returnSpeed);
    type.Field("isInverse", &Head::isInverse);
    type.Operation("AddForce", &Head::AddForce);
}
FF_REGISTER_COMPONENT(Head)

void Head::BeforeFirstFrame() {
    defPos = GetNode().LocalPosition();
    physicsBody = GetObject().GetComponent<PhysicsBody>();
}

void Head::EveryPhysicsStep() {
    if (!physicsBody) return;
    const Node& node = GetNode();
    const Vec3 local = node.LocalPosition();
    const Vec3 offset = isInverse ? local - defPos : defPos - local;
    // The offset is in the fighter's axes: turned into world axes it pulls the
    // head back whichever way the fighter faces, also while it spins.
    const Node* parent = node.Parent();
    const Vec3 worldOffset = parent ? parent->WorldRotation() * offset : offset;
    physicsBody->AddVelocityChange(worldOffset * returnSpeed * PhysicsStepTime());
    physicsBody->SetVelocity(physicsBody->Velocity() * 0.9f);
}

void Head::AddForce(Vec3 force) {
    if (physicsBody) physicsBody->AddForce(force);
}

}  // namespace ff
