/*
 * Turns collider components into the shapes a body is built from. Gaining or losing a collider
 * makes PhysicsSystem refresh the object's body, which calls Shape with the node's world scale.
 * The scale is baked into the sizes at that moment.
 */
#include "platform/physics/Colliders.hpp"

#include <algorithm>
#include <cmath>

#include "platform/data/TypeRegistry.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/scene/World.hpp"

namespace ff {

void Collider::WhenActive() {
    GetWorld().GetPhysics().Refresh(GetObject());
}
void Collider::WhenInactive() {
    GetWorld().GetPhysics().Refresh(GetObject());
}

namespace {
template <typename T>
void DescribeCollider(TypeBuilder<T>& type) {
    type.Field("center", &T::center);
    type.Field("layer", &T::layer);
    type.Field("isTrigger", &T::isTrigger);
}
Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float MaxOf(Vec3 v) {
    return std::max({v.x, v.y, v.z});
}
}  // namespace

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    DescribeCollider(type);
    type.Field("radius", &SphereCollider::radius);
}
FF_REGISTER_COMPONENT(SphereCollider)

ColliderShape SphereCollider::Shape(Vec3 worldScale) const {
    // A sphere stays round, so the largest axis counts: radius 0.5 at scale (1, -3, 2) gives 1.5.
    // The centre keeps the signed scale, so a mirrored node mirrors the offset.
    const Vec3 s = Abs(worldScale);
    ColliderShape shape = ColliderShape::Sphere(radius * MaxOf(s), Scale(center, worldScale));
    shape.isTrigger = isTrigger;
    return shape;
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    DescribeCollider(type);
    type.Field("size", &BoxCollider::size);
}
FF_REGISTER_COMPONENT(BoxCollider)

ColliderShape BoxCollider::Shape(Vec3 worldScale) const {
    // size holds full edges and the shape half ones: size 1 at scale 2 gives a half extent of 1.
    ColliderShape shape = ColliderShape::Box(Scale(size, Abs(worldScale)) * 0.5f, Scale(center, worldScale));
    shape.isTrigger = isTrigger;
    return shape;
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
    DescribeCollider(type);
    type.Field("radius", &CapsuleCollider::radius);
    type.Field("height", &CapsuleCollider::height);
}
FF_REGISTER_COMPONENT(CapsuleCollider)

ColliderShape CapsuleCollider::Shape(Vec3 worldScale) const {
    const Vec3 s = Abs(worldScale);
    // Radius follows the wider of x and z, height follows y: radius 0.5 and height 2 at scale (2,
    // 3, 1) give 1 and 6.
    ColliderShape shape =
        ColliderShape::Capsule(radius * std::max(s.x, s.z), height * s.y, Scale(center, worldScale));
    shape.isTrigger = isTrigger;
    return shape;
}

}  // namespace ff
