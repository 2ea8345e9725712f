#pragma once
// PhysicsBody: makes its object's colliders a moving rigid body.
// A kinematic body is moved only by placement and still makes contacts.

#include "platform/scene/Component.hpp"

namespace ff {

class PhysicsBody final : public Component {
  public:
    static void Describe(TypeBuilder<PhysicsBody>& type);

    float mass = 1.0f;
    bool useGravity = true;
    float drag = 0.0f;  // linear, per second
    bool isKinematic = false;
    bool continuous = false;  // swept collision for small fast bodies (fists)
    bool freezeRotation = false;

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool kinematic);
    void SetUseGravity(bool gravity);
    // velocity += change at once, mass ignored
    void AddVelocityChange(Vec3 change);
    // over the next simulation step: velocity += force × step ÷ mass
    void AddForce(Vec3 force);

  protected:
    void WhenActive() override;
    void WhenInactive() override;
};

}  // namespace ff
