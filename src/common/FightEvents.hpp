#pragma once
// A fight's blows, told to whoever shows them (the camera shake and the
// flash of a struck fighter) without it knowing the fighters: every damaging
// hit on a body, right after the body's own TakeHitHandler, and every
// knockout, as the knocked-out fighter's stun begins.

#include <cstdint>

#include "platform/signal/WorldSignal.hpp"

namespace ff {

class SceneObject;

struct FightEvents {
    static inline WorldSignal<SceneObject&, int32_t> HitHandler;  // the struck body's object, the damage
    static inline WorldSignal<SceneObject&> KnockoutHandler;      // the knocked-out fighter's object
};

}  // namespace ff
