/*
 * Turns local placements into world ones by recursing up the parents, and back again for the world
 * setters, which store only local values. World position and rotation are kept with the clock
 * reading at which they were worked out; the setters call Moved so that later reads see older
 * values as stale.
 */
#include "platform/scene/Node.hpp"

#include "platform/scene/SceneObject.hpp"

namespace ff {

Node* Node::Parent() const {
    SceneObject* parent = owner_->Parent();
    return parent ? &parent->GetNode() : nullptr;
}

Vec3 Node::TransformPoint(Vec3 localPoint) const {
    // Scale, then rotate, then move; InverseTransformPoint undoes these in the opposite order.
    const Vec3 inParent = localPosition_ + localRotation_ * Scale(localScale_, localPoint);
    const Node* parent = Parent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vec3 Node::InverseTransformPoint(Vec3 worldPoint) const {
    const Node* parent = Parent();
    const Vec3 inParent = parent ? parent->InverseTransformPoint(worldPoint) : worldPoint;
    const Vec3 unrotated = Inverse(localRotation_) * (inParent - localPosition_);
    // An axis with zero scale has no inverse; it gives 0 instead of dividing by zero.
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

// A value kept at 7 fails once this node or a parent takes stamp 8; a stamp equal to 7 still
// passes.
bool Node::StillAt(uint64_t at) const {
    for (const Node* n = this; n; n = n->Parent())
        if (n->stamp_ > at) return false;
    return true;
}

Vec3 Node::WorldPosition() const {
    const Node* parent = Parent();
    if (!parent) return localPosition_;
    if (worldPositionAt_ != 0 && StillAt(worldPositionAt_)) return worldPosition_;
    worldPosition_ = parent->TransformPoint(localPosition_);
    // The clock is at least as high as every stamp given so far, so only a later move outdates
    // this value.
    worldPositionAt_ = clock_;
    return worldPosition_;
}

Quat Node::WorldRotation() const {
    const Node* parent = Parent();
    if (!parent) return localRotation_;
    if (worldRotationAt_ != 0 && StillAt(worldRotationAt_)) return worldRotation_;
    worldRotation_ = parent->WorldRotation() * localRotation_;
    worldRotationAt_ = clock_;
    return worldRotation_;
}

void Node::SetWorldPosition(Vec3 p) {
    const Node* parent = Parent();
    localPosition_ = parent ? parent->InverseTransformPoint(p) : p;
    Moved();
}

void Node::SetWorldRotation(const Quat& r) {
    const Node* parent = Parent();
    localRotation_ = parent ? Normalize(Inverse(parent->WorldRotation()) * r) : r;
    Moved();
}

void Node::SetWorldPositionAndRotation(Vec3 p, const Quat& r) {
    // The position depends on the parents only, so setting the rotation afterwards does not
    // disturb it.
    SetWorldPosition(p);
    SetWorldRotation(r);
}

void Node::Rotate(Vec3 localAxis, float degrees) {
    // Normalising keeps rounding errors from building up over repeated turns.
    localRotation_ = Normalize(localRotation_ * Quat::AngleAxis(degrees, localAxis));
    Moved();
}

Mat4 Node::LocalToWorld() const {
    const Mat4 local = Mat4::Trs(localPosition_, localRotation_, localScale_);
    const Node* parent = Parent();
    return parent ? parent->LocalToWorld() * local : local;
}

}  // namespace ff
