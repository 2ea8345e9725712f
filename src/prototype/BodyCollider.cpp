/*
 * Turns the entry of another fighter's fist into one hit: the animation trigger, the hurt flags
 * here and on the fighter, then the damage. A sequence holds the flags for the delay, and its
 * clean-up takes them back.
 */
#include "prototype/BodyCollider.hpp"

#include "combat/HealthComponent.hpp"
#include "platform/animation/AnimationDriver.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/sequence/CleanUp.hpp"
#include "prototype/Fighter.hpp"
#include "prototype/Fist.hpp"

namespace ff {

void BodyCollider::Describe(TypeBuilder<BodyCollider>& type) {
    type.Field("healthComponent", &BodyCollider::healthComponent);
    type.Field("triggerName", &BodyCollider::triggerName);
    type.Field("animationDriver", &BodyCollider::animationDriver);
    type.Field("fighter", &BodyCollider::fighter);
    type.Field("hurtDelay", &BodyCollider::hurtDelay);
    type.Field("identificator", &BodyCollider::identificator);
    type.ReadOnly("isHurt", &BodyCollider::IsHurt);
    type.Operation("TakeHit", &BodyCollider::TakeHit);
}
FF_REGISTER_COMPONENT(BodyCollider)

void BodyCollider::WhenTriggerEntered(SceneObject& other) {
    if (isHurt) return;
    const Fist* fist = other.GetComponent<Fist>();
    // Two fighters given the same identificator would not hurt each other here.
    if (!fist || fist->Identificator() == identificator) return;
    if (animationDriver) animationDriver->SetTrigger(triggerName);
    TakeHit(hurtDelay);
}

// As an operation this can be called without a fist; the isHurt test and the animation belong to
// WhenTriggerEntered.
void BodyCollider::TakeHit(float delay) {
    isHurt = true;
    if (fighter) fighter->SetIsHurt(true);
    StartSequence(WaitForHurtGone(delay));
    // Last, so whatever the damage sets off already finds the fighter marked hurt.
    if (healthComponent) healthComponent->TakeHit(kDamage);
}

Sequence BodyCollider::WaitForHurtGone(float delay) {
    // Also when cut short: a fighter switched off while hurt is not hurt for good.
    const CleanUp heal([this] {
        isHurt = false;
        if (fighter) fighter->SetIsHurt(false);
    });
    co_await WaitSeconds(delay);
}

}  // namespace ff
