#pragma once
// A springy head on a fighter: knocked by hits, it swings back to the place
// it had before its first frame, in its fighter's axes (so a fighter turned
// to face the other, or spinning, keeps its head).

#include "platform/scene/Component.hpp"

namespace ff {

class PhysicsBody;

class Head : public Component {
  public:
    static void Describe(TypeBuilder<Head>& type);

    float returnSpeed = 0.0f;  // spring stiffness
    bool isInverse = false;    // reverses the spring (pushes the head away)

    // Over the next simulation step: velocity += force × step ÷ mass.
    void AddForce(Vec3 force);

    Vec3 DefPos() const { return defPos; }

  protected:
    void BeforeFirstFrame() override;
    void EveryPhysicsStep() override;

  private:
    Vec3 defPos;
    Ref<PhysicsBody> physicsBody;
};

}  // namespace ff
