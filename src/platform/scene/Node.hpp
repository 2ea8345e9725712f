#pragma once
// Placement of a SceneObject: local position, rotation and scale relative to
// its parent, and the world-space views of them. Forward is local +z.
//
// The world position and rotation are kept once worked out, until this node
// or one above it moves or changes parent: every change takes a new stamp
// from one clock, so a kept value is good while no node up the chain has a
// stamp newer than the value. Reading walks the chain to check the stamps,
// which costs a fraction of working the placement out again, and a kept
// value is exactly what working it out again would give.

#include <cstdint>
#include <cstring>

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
    // Setting the value a node already has (bit for bit) keeps what is kept below it.
    void SetLocalPosition(Vec3 p) {
        if (SameBits(p, localPosition_)) return;
        localPosition_ = p;
        Moved();
    }
    void SetLocalRotation(const Quat& r) {
        if (SameBits(r, localRotation_)) return;
        localRotation_ = r;
        Moved();
    }
    void SetLocalScale(Vec3 s) {
        if (SameBits(s, localScale_)) return;
        localScale_ = s;
        Moved();
    }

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
    friend class SceneObject;
    friend class World;

    template <typename V>
    static bool SameBits(const V& a, const V& b) {
        return std::memcmp(&a, &b, sizeof(V)) == 0;
    }
    // The local placement of `other`, as if this node were new.
    void RestoreFrom(const Node& other) {
        localPosition_ = other.localPosition_;
        localRotation_ = other.localRotation_;
        localScale_ = other.localScale_;
        worldPositionAt_ = 0;
        worldRotationAt_ = 0;
        Moved();
    }
    // This node's placement or parent changed: values kept below it are stale.
    void Moved() { stamp_ = ++clock_; }
    // No node from here up has moved since `at`.
    bool StillAt(uint64_t at) const;

    inline static uint64_t clock_ = 1;  // one loop runs the game; stamps only grow

    SceneObject* owner_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    uint64_t stamp_ = 0;
    mutable uint64_t worldPositionAt_ = 0;  // 0: not kept (the clock starts at 1)
    mutable uint64_t worldRotationAt_ = 0;
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
};

}  // namespace ff
