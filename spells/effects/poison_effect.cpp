/*
 * Deals poison damage on a repeating timer while a separate physics-step countdown decides when it
 * ends. SetSpell supplies both the damage source and the time, OnStart starts the ticks, and the
 * end of the countdown cancels them and destroys the component.
 */
#include "spells/effects/poison_effect.h"

#include "characters/character.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_api.h"
#include "engine/core/state_digest.h"
#include "spells/base_spells.h"
#include "spells/effects/countdown.h"

namespace Arcwyn::Spells::Effects {

// The timer calls the method by this text, so it must match the name passed to InvokeRepeating and
// CancelInvoke must come before the effect goes.
PoisonEffect::PoisonEffect() { BindMethod("Dotting", &PoisonEffect::Dotting); }

void PoisonEffect::SetSpell(BaseSpells* s) {
    const auto* dot = dynamic_cast<Dot*>(s);
    if (!dot) {
        // A refusal leaves the spell and time set earlier as they were.
        engine::Log("poison needs a damage-over-time spell");
        return;
    }
    spell = s;
    duration = dot->Sec();
    isDurationSetted = true;
}

int32_t PoisonEffect::GetSpellID() const { return spell ? spell->ID() : 0; }

void PoisonEffect::OnStart() {
    uid = GetInstanceID();
    InvokeRepeating("Dotting", 0.0f, kTickSeconds);
}

void PoisonEffect::Dotting() {
    const auto* dot = dynamic_cast<Dot*>(spell);
    if (Characters::Character* target = parent.get(); target && dot) target->TakeDamage(dot->Dmg());
}

void PoisonEffect::OnFixedUpdate() {
    if (!CountDown(duration, isDurationSetted)) return;
    CancelInvoke();
    if (PoisonEffect* self = FindEffect<PoisonEffect>(gameObject(), uid)) engine::Destroy(self);
}

void PoisonEffect::DigestState(engine::StateDigest& digest) const {
    digest.Value(duration);
    digest.Value(isDurationSetted);
}

}  // namespace Arcwyn::Spells::Effects
