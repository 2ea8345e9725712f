/*
 * Turns a list of colliders into at most two Bullet shapes, one for the solid colliders and one
 * for the triggers. The constructor runs the same build twice with a different filter, then works
 * out the smallest solid size from the colliders themselves. The shapes are handed out as plain
 * pointers and die with the set, so it must outlive the collision objects using them.
 */
#include "platform/physics/bullet/BulletShapeSet.hpp"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "platform/physics/bullet/BulletConvert.hpp"

namespace ff {
namespace {

// Tiny sizes would make Bullet's margins larger than the shape itself.
constexpr float kMinSize = 1e-3f;

// A box gives its shortest half extent, so 0.5, 0.1 and 2 yield 0.1.
float SmallestRadius(const ColliderShape& c) {
    switch (c.type) {
        case ShapeType::Box:
            return std::max(kMinSize, std::min({c.halfExtents.x, c.halfExtents.y, c.halfExtents.z}));
        case ShapeType::Sphere:
        case ShapeType::Capsule:
            break;
    }
    return std::max(kMinSize, c.radius);
}

}  // namespace

BulletShapeSet::BulletShapeSet(std::span<const ColliderShape> colliders) {
    solid_ = Build(colliders, false);
    trigger_ = Build(colliders, true);
    for (const ColliderShape& c : colliders) {
        if (!c.isTrigger) {
            const float r = SmallestRadius(c);
            // Zero can stand for "none yet" because SmallestRadius returns at least kMinSize.
            smallestSolidRadius_ = smallestSolidRadius_ == 0.0f ? r : std::min(smallestSolidRadius_, r);
        }
    }
}

// Defined here because the class header only declares btCollisionShape, and deleting one needs its
// full type.
BulletShapeSet::~BulletShapeSet() = default;

btCollisionShape* BulletShapeSet::Primitive(const ColliderShape& c) {
    switch (c.type) {
        case ShapeType::Box: {
            const Vec3 h{std::max(kMinSize, c.halfExtents.x), std::max(kMinSize, c.halfExtents.y),
                         std::max(kMinSize, c.halfExtents.z)};
            owned_.push_back(std::make_unique<btBoxShape>(ToBt(h)));
            break;
        }
        case ShapeType::Capsule: {
            const float r = std::max(kMinSize, c.radius);
            // Bullet wants the length between the cap centres: height 2 with radius 0.5 becomes 1,
            // and a capsule shorter than its two caps becomes a sphere.
            owned_.push_back(std::make_unique<btCapsuleShape>(r, std::max(0.0f, c.height - 2.0f * r)));
            break;
        }
        case ShapeType::Sphere:
            owned_.push_back(std::make_unique<btSphereShape>(std::max(kMinSize, c.radius)));
            break;
    }
    // Growing owned_ moves the owning pointers, not the shapes, so addresses returned earlier stay
    // valid.
    return owned_.back().get();
}

btCollisionShape* BulletShapeSet::Build(std::span<const ColliderShape> colliders, bool triggers) {
    const auto matches = [triggers](const ColliderShape& c) { return c.isTrigger == triggers; };
    const auto count = std::count_if(colliders.begin(), colliders.end(), matches);
    if (count == 0) {
        return nullptr;
    }
    if (count == 1) {
        const ColliderShape& only = *std::find_if(colliders.begin(), colliders.end(), matches);
        // A lone centred collider needs no compound around it (cheaper pairs).
        if (only.center == Vec3::Zero()) {
            return Primitive(only);
        }
    }
    // Few children: a linear walk beats the compound's own tree.
    auto compound = std::make_unique<btCompoundShape>(count > 8);
    for (const ColliderShape& c : colliders) {
        if (matches(c)) {
            compound->addChildShape(ToBt(c.center, Quat::Identity()), Primitive(c));
        }
    }
    // A compound does not delete its children; Primitive has already put them in owned_.
    owned_.push_back(std::move(compound));
    return owned_.back().get();
}

}  // namespace ff
