#pragma once
// SpinAttack: the opponent whirls about its own vertical axis while it runs
// at the player, its fists spread one unit wider and hitting harder, with one
// of its components switched off; then it turns back to its usual facing,
// its fists return and the AI is told the attack is over.

#include <functional>

#include "ai/ISpecialAttack.hpp"
#include "platform/core/Quat.hpp"
#include "platform/scene/NodeRef.hpp"

namespace ff {

class SpinAttack : public Component, public ISpecialAttack {
  public:
    static void Describe(TypeBuilder<SpinAttack>& type);

    void StartAttack(std::function<void()> callback) override;
    void StopAttack() override;
    bool IsAttacking() const { return isAttacking; }

  protected:
    void BeforeFirstFrame() override;

  private:
    Sequence Spin();
    // The end of every attack, whether it ran out, was stopped, or its
    // opponent was switched off: rest points, component, facing, fists, callback.
    void PutBackInOrder();

    float timeAttack = 0.0f;
    float speed = 0.0f;
    float dmgMultiplier = 0.0f;
    Ref<Component> disablableComponent;
    NodeRef rightHandPoint;
    NodeRef leftHandPoint;
    Vec3 rHandDefPosition;
    Vec3 lHandDefPosition;
    float time = 0.0f;
    std::function<void()> callback;
    Quat defaultRot{0.0f, 0.0f, 0.0f, 0.0f};
    bool hasDefaultRot = false;  // taken before the first frame
    bool isAttacking = false;    // between StartAttack and the end of its Spin
    SequenceHandle spinning;
};

}  // namespace ff
