/*
 * Turns strike events into triggers on the target's animator, with atkTimes deciding which
 * reaction plays. It touches no health: the death here is an animation only.
 */
#include "characters/movement/animation_event.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/animator.h"

namespace Arcwyn::Characters {

AnimationEvent::AnimationEvent() {
    // The names under which the methods can be called by string.
    BindMethod("AttackStart", &AnimationEvent::AttackStart);
    BindMethod("AttackStartEffectObject", &AnimationEvent::AttackStartEffectObject);
}

void AnimationEvent::AttackStart() {
    engine::Log("Attack Start");
    // Counted before the target is checked, so strikes without a target also use up the three.
    ++atkTimes;
    engine::GameObject* target = enemy.get();
    if (!target || atkTimes > kStrikesToKill) return;
    engine::Animator* animator = target->GetComponent<engine::Animator>();
    if (!animator) return;
    if (atkTimes == 1) {
        animator->SetTrigger("hit_1");
    } else {
        animator->SetTrigger("hit_2");
        // The third strike sets both hit_2 and death.
        if (atkTimes == kStrikesToKill) animator->SetTrigger("death");
    }
}

void AnimationEvent::AttackStartEffectObject() { engine::Log("Fire Effect Object"); }

}  // namespace Arcwyn::Characters
