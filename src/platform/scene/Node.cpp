#include "platform/scene/Node.hpp"

#include "platform/scene/SceneObject.hpp"

namespace ff {

Node* Node::Parent() const {
    SceneObject* parent = owner_->Parent();
    return parent ? &parent->GetNode() : nullptr;
}

Vec3 Node::TransformPoint(Vec3 localPoint) const {
    const Vec3 inParent = localPosition_ + localRotation_ * Scale(localScale_, localPoint);
    const Node* parent = Parent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vec3 Node::InverseTransformPoint(Vec3 worldPoint) const {
    const Node* parent = Parent();
    const Vec3 inParent = parent ? parent->InverseTransformPoint(worldPoint) : worldPoint;
    const Vec3 unrotated = Inverse(localRotation_) * (inParent - localPosition_);
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

Vec3 Node::WorldPosition() const {
    const Node* parent = Parent();
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

Quat Node::WorldRotation() const {
    const Node* parent = Parent();
    return parent ? parent->WorldRotation() * localRotation_ : localRotation_;
}

void Node::SetWorldPosition(Vec3 p) {
    const Node* parent = Parent();
    localPosition_ = parent ? parent->InverseTransformPoint(p) : p;
}

void Node::SetWorldRotation(const Quat& r) {
    const Node* parent = Parent();
    localRotation_ = parent ? Normalize(Inverse(parent->WorldRotation()) * r) : r;
}

void Node::SetWorldPositionAndRotation(Vec3 p, const Quat& r) {
    SetWorldPosition(p);
    SetWorldRotation(r);
}

void Node::Rotate(Vec3 localAxis, float degrees) {
    localRotation_ = Normalize(localRotation_ * Quat::AngleAxis(degrees, localAxis));
}

Mat4 Node::LocalToWorld() const {
    const Mat4 local = Mat4::Trs(localPosition_, localRotation_, localScale_);
    const Node* parent = Parent();
    return parent ? parent->LocalToWorld() * local : local;
}

}  // namespace ff
