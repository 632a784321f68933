#pragma once
// What the timed effects (Cooldown, BuffEffect, PoisonEffect) share: a countdown of game time
// taken off one physics step at a time once the duration is set, and finding the running
// effect again by the instance id it took at its start.
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace Arcwyn::Spells::Effects {

// Takes one fixed step off `duration` when `durationSet`; true once the time is up.
inline bool CountDown(float& duration, bool durationSet) {
    if (!durationSet) return false;
    duration -= engine::Time::fixedDeltaTime();
    return !(duration > 0.0f);
}

// The effect of type T on `object` whose uid is `uid`, or null.
template <class T>
T* FindEffect(const engine::GameObject& object, int32_t uid) {
    for (T* effect : object.GetComponents<T>())
        if (effect->uid == uid) return effect;
    return nullptr;
}

}  // namespace Arcwyn::Spells::Effects
