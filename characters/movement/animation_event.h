#pragma once
// Receives the strike events of an attacker's animation clips: each strike plays a hit on the
// target's animator, and the third one its death. Strikes are counted for good; once the
// target is dead, further strikes only log.
#include <cstdint>

#include "engine/core/component.h"

namespace Arcwyn::Characters {

class AnimationEvent : public engine::ComponentT<AnimationEvent> {
public:
    static constexpr int32_t kStrikesToKill = 3;

    engine::Ref<engine::GameObject> enemy;  // the target whose animator is driven
    int32_t atkTimes = 0;

    AnimationEvent();

    // Called by the attacker's clips.
    void AttackStart();
    void AttackStartEffectObject();
};

}  // namespace Arcwyn::Characters
