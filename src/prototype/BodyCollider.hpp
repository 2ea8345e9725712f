#pragma once
// A hurt zone of a prototype fighter (a trigger volume): a fist of another
// fighter entering it plays the hurt animation, marks the fighter hurt for
// hurtDelay scaled seconds and takes 5 health. Entries while hurt are ignored.

#include <string>

#include "platform/scene/Component.hpp"

namespace ff {

class AnimationDriver;
class Fighter;
class HealthComponent;

class BodyCollider : public Component {
  public:
    static void Describe(TypeBuilder<BodyCollider>& type);

    static constexpr int32_t kDamage = 5;

    Ref<HealthComponent> healthComponent;
    std::string triggerName;  // of the hurt animation
    Ref<AnimationDriver> animationDriver;
    Ref<Fighter> fighter;
    float hurtDelay = 0.0f;
    std::string identificator;  // fists with the same one are the owner's

    void TakeHit(float delay);
    bool IsHurt() const { return isHurt; }

  protected:
    void WhenTriggerEntered(SceneObject& other) override;

  private:
    Sequence WaitForHurtGone(float delay);

    bool isHurt = false;
};

}  // namespace ff
