#pragma once
// Collider shapes on an object, with a centre offset, a physics layer (0–31)
// and a trigger flag. Without a PhysicsBody on the object they are static
// but follow their node when it is placed. The body takes the layer of its
// first collider.

#include "platform/physics/ColliderShape.hpp"
#include "platform/scene/Component.hpp"

namespace ff {

class Collider : public Component {
  public:
    Vec3 center;
    int layer = 0;
    bool isTrigger = false;

    // The shape in the object's frame, scaled by the node's world scale.
    virtual ColliderShape Shape(Vec3 worldScale) const = 0;

  protected:
    void WhenActive() override;
    void WhenInactive() override;
};

class SphereCollider : public Collider {
  public:
    static void Describe(TypeBuilder<SphereCollider>& type);
    float radius = 0.5f;
    ColliderShape Shape(Vec3 worldScale) const override;
};

class BoxCollider : public Collider {
  public:
    static void Describe(TypeBuilder<BoxCollider>& type);
    Vec3 size{1.0f, 1.0f, 1.0f};
    ColliderShape Shape(Vec3 worldScale) const override;
};

class CapsuleCollider : public Collider {
  public:
    static void Describe(TypeBuilder<CapsuleCollider>& type);
    float radius = 0.5f;
    float height = 2.0f;  // along local y, caps included
    ColliderShape Shape(Vec3 worldScale) const override;
};

}  // namespace ff
