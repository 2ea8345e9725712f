/*
 * Hits, heals and a new maximum all set health through SetHealth, which raises HealthChangeHandler
 * on each call. A damaging hit lowers health first, then starts the protection that EveryFrame
 * counts down, and raises the death events last, so their listeners find health and protection
 * already updated.
 */
#include "combat/HealthComponent.hpp"

#include "platform/data/TypeRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/random/Random.hpp"
#include "platform/scene/SceneObject.hpp"

namespace ff {

void HealthComponent::Describe(TypeBuilder<HealthComponent>& type) {
    type.Field("deathEvent", &HealthComponent::deathEvent);
    type.Field("startHealth", &HealthComponent::startHealth);
    type.Field("health", &HealthComponent::health);
    type.Field("dmgDelay", &HealthComponent::dmgDelay);
    type.Field("time", &HealthComponent::time);
    type.Field("isDefended", &HealthComponent::isDefended);
    type.Operation("TakeHit", &HealthComponent::TakeHit);
    type.Operation("Heal", &HealthComponent::Heal);
    type.Operation("SetStartHealth", &HealthComponent::SetStartHealth);
}
FF_REGISTER_COMPONENT(HealthComponent)

void HealthComponent::SetHealth(int64_t value) {
    // Below 0 first: a negative maximum still leaves health at 0.
    if (value < 0)
        value = 0;
    else if (value > startHealth)
        value = startHealth;
    health = static_cast<int32_t>(value);
    HealthChangeHandler.Raise(health);
}

void HealthComponent::WhenCreated() {
    SetHealth(startHealth);
}

void HealthComponent::EveryFrame() {
    if (!isDefended) return;
    // The countdown runs only while protected; a dmgDelay of 0.2 lasts about four frames of 0.05.
    time -= FrameTime();
    if (time <= 0.0f) isDefended = false;
}

void HealthComponent::TakeHit(int32_t dmg) {
    if (isDefended) {
        GetLog().Error("Defended", GetObject().name);
        return;
    }
    // Widened to 64 bits so that an extreme dmg cannot overflow: health 10 minus -2147483648 is
    // 2147483658, which SetHealth then limits.
    SetHealth(int64_t{health} - dmg);
    // A dmg of 0 or less opens no protection and makes no sound, yet still reaches the death check
    // below.
    if (dmg >= 1) {
        time = dmgDelay;
        isDefended = true;
        // Drawn with or without a listener, so the random sequence stays the same.
        const int32_t n = GetRandom().Range(1, 4);
        if (HitSoundHandler.HasSubscribers(GetWorld())) HitSoundHandler.Raise(GetWorld(), n);
    }
    if (health <= 0) {
        deathEvent.Raise();
        DeathHandler.Raise(GetWorld(), GetObject());
    }
}

void HealthComponent::Heal(int32_t value) {
    SetHealth(int64_t{health} + value);
}

void HealthComponent::SetStartHealth(int32_t value) {
    startHealth = value;
    SetHealth(value);
}

}  // namespace ff
