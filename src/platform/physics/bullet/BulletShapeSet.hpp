#pragma once
// The Bullet shapes of one body, built from its colliders: the solid ones
// and the trigger ones as two separate shapes, because Bullet decides
// "pushes or not" per collision object, not per child shape.

#include <memory>
#include <span>
#include <vector>

#include "platform/physics/ColliderShape.hpp"

class btCollisionShape;

namespace ff {

class BulletShapeSet {
  public:
    explicit BulletShapeSet(std::span<const ColliderShape> colliders);
    ~BulletShapeSet();
    BulletShapeSet(const BulletShapeSet&) = delete;
    BulletShapeSet& operator=(const BulletShapeSet&) = delete;

    btCollisionShape* Solid() const { return solid_; }      // null without solid colliders
    btCollisionShape* Trigger() const { return trigger_; }  // null without trigger colliders
    // Smallest radius (or half extent) among the solid colliders, 0 if none:
    // the size of the sphere swept for continuous collision.
    float SmallestSolidRadius() const { return smallestSolidRadius_; }

  private:
    btCollisionShape* Build(std::span<const ColliderShape> colliders, bool triggers);
    btCollisionShape* Primitive(const ColliderShape& collider);

    std::vector<std::unique_ptr<btCollisionShape>> owned_;
    btCollisionShape* solid_ = nullptr;
    btCollisionShape* trigger_ = nullptr;
    float smallestSolidRadius_ = 0.0f;
};

}  // namespace ff
