/*
 * Ends a timed buff. SetBuff stores the buff and arms the clock, each physics step takes time off
 * it, and at zero the multipliers go back to 1 before the component is destroyed.
 */
#include "spells/effects/buff_effect.h"

#include "characters/character.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_api.h"
#include "engine/core/state_digest.h"
#include "spells/base_spells.h"
#include "spells/effects/countdown.h"

namespace Arcwyn::Spells::Effects {

void BuffEffect::SetBuff(Buff* b) {
    // A null buff gives 0 seconds, so the effect ends on its first physics step and resets
    // nothing.
    buff = b;
    SetDuration(b ? b->Duration() : 0.0f);
}

void BuffEffect::SetDuration(float seconds) {
    duration = seconds;
    DurationSetted = true;
}

void BuffEffect::OnStart() {
    parent = gameObject().GetComponent<Characters::Character>();
    uid = GetInstanceID();
}

void BuffEffect::OnFixedUpdate() {
    if (!CountDown(duration, DurationSetted)) return;
    BuffEffect* self = FindEffect<BuffEffect>(gameObject(), uid);
    RemoveEffectsFromParent();
    if (self) engine::Destroy(self);
}

void BuffEffect::RemoveEffectsFromParent() {
    Characters::Character* character = parent.get();
    if (!character || !buff) return;
    // A bonus of 0 means this buff has no part in that multiplier, so a value set by something
    // else stays.
    if (buff->ProjetileSpeed() != 0.0f) character->SetProjMult(1.0f);
    if (buff->BonusDmg() != 0.0f) character->SetDmgMult(1.0f);
}

void BuffEffect::DigestState(engine::StateDigest& digest) const {
    digest.Value(duration);
    digest.Value(DurationSetted);
}

}  // namespace Arcwyn::Spells::Effects
