#pragma once
// A fighter's whole-number health between 0 and startHealth. A damaging hit
// opens a short protection window (scaled time) in which further hits are
// refused, picks one of the three hit sounds (the audio manager, listening to
// HitSoundHandler, plays it) and, at 0, raises the death events. There is no
// dead state: what must stop a dead fighter is bound to deathEvent.

#include <cstdint>

#include "platform/scene/Component.hpp"
#include "platform/signal/BoundEvent.hpp"
#include "platform/signal/WorldSignal.hpp"

namespace ff {

class HealthComponent : public Component {
  public:
    static void Describe(TypeBuilder<HealthComponent>& type);

    BoundEvent deathEvent;                                 // each hit that leaves health at 0
    Signal<int32_t> HealthChangeHandler;                   // every assignment, changed or not
    static inline WorldSignal<SceneObject&> DeathHandler;  // shared in its world: right after deathEvent
    // Each damaging hit, with the hit sound it picked: 1, 2 or 3 ("Hit1"...).
    static inline WorldSignal<int32_t> HitSoundHandler;

    void TakeHit(int32_t dmg);
    void Heal(int32_t value);
    void SetStartHealth(int32_t value);

    int32_t Health() const { return health; }
    int32_t StartHealth() const { return startHealth; }
    bool IsDefended() const { return isDefended; }

  protected:
    void WhenCreated() override;
    void EveryFrame() override;

  private:
    void SetHealth(int64_t value);

    int32_t startHealth = 0;
    int32_t health = 0;
    float dmgDelay = 0.2f;  // length of the protection window
    float time = 0.0f;      // protection left
    bool isDefended = false;
};

}  // namespace ff
