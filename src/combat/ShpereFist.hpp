#pragma once
// One floating spherical fist. A spring draws it back to its rest point every
// physics step; a controller pulls it towards its pre-punch point once per
// frame (taking it out of the simulation) and lets go with Punch, which
// pushes it along the fighter's facing with a force that grows with the
// charge. While flying it records its velocity × damage multiplier, which an
// opposing Body turns into damage.

#include "platform/scene/Component.hpp"
#include "platform/scene/NodeRef.hpp"
#include "platform/signal/Signal.hpp"

namespace ff {

class PhysicsBody;

class ShpereFist : public Component {
  public:
    static void Describe(TypeBuilder<ShpereFist>& type);

    Signal<> PunchHandler;        // at the start of every Punch
    Signal<bool> BoosterHandler;  // true when a damage boost starts, false when it ends

    float maxDistanceForPunch = 0.0f;  // farthest fist-to-parent distance a punch is allowed at
    float dmgMultiplier = 0.0f;
    float returnSpeed = 0.0f;  // spring stiffness towards defPos
    NodeRef defPos;            // rest point (sibling of the fist)
    NodeRef prePunchPos;       // pulled-back point (sibling of the fist)

    void Pull(float force);
    void Punch(float force);
    void ResetPosition();
    void BoostDamage(float factor, float time);
    void SetDmgMultiplier(float value) { dmgMultiplier = value; }
    void Block() { isBlocked = true; }
    void Unlock() { isBlocked = false; }

    Vec3 PreviousVelocity() const { return previousVelocity; }
    float ForceChargeProgress() const { return f; }
    NodeRef DefPos() const { return defPos; }
    void SetDefPos(NodeRef node) { defPos = node; }

    bool IsBlocked() const { return isBlocked; }
    float PullingSpeed() const { return pullingSpeed; }
    float DistanceToParent() const { return dist; }

  protected:
    void BeforeFirstFrame() override;
    void EveryPhysicsStep() override;

  private:
    Sequence BoostingDamage(float factor, float time);
    Vec3 ParentPosition() const;

    float pullingSpeed = 0.0f;
    float minDistance = 0.0f;  // rest distance to the parent, measured before the first frame
    bool isBlocked = false;
    float a = 0.0f;  // defPos to prePunchPos (local)
    float b = 0.0f;  // fist to prePunchPos (local), after the last pull
    float f = 0.0f;  // charge progress, (a - b) / a
    Ref<PhysicsBody> physicsBody;
    NodeRef parentTransform;
    float dist = 0.0f;
    float forceBoostFactor = 0.0f;
    Vec3 previousVelocity;
};

}  // namespace ff
