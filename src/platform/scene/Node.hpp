#pragma once
// Placement of a SceneObject: local position, rotation and scale relative to
// its parent, and the world-space views of them. Forward is local +z.

#include "platform/core/Mat4.hpp"

namespace ff {

class SceneObject;

class Node {
  public:
    explicit Node(SceneObject& owner) : owner_(&owner) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    SceneObject& GetObject() const { return *owner_; }
    Node* Parent() const;

    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    void SetLocalRotation(const Quat& r) { localRotation_ = r; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 WorldPosition() const;
    Quat WorldRotation() const;
    void SetWorldPosition(Vec3 p);
    void SetWorldRotation(const Quat& r);
    void SetWorldPositionAndRotation(Vec3 p, const Quat& r);

    Vec3 Forward() const { return WorldRotation() * Vec3::Forward(); }
    Vec3 Up() const { return WorldRotation() * Vec3::Up(); }
    Vec3 Right() const { return WorldRotation() * Vec3::Right(); }

    // A direction from local axes to world axes (rotation only, length kept).
    Vec3 TransformDirection(Vec3 localDirection) const { return WorldRotation() * localDirection; }
    Vec3 TransformPoint(Vec3 localPoint) const;
    Vec3 InverseTransformPoint(Vec3 worldPoint) const;
    // Turn about one of its own axes (local space).
    void Rotate(Vec3 localAxis, float degrees);
    Mat4 LocalToWorld() const;

  private:
    SceneObject* owner_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
};

}  // namespace ff
