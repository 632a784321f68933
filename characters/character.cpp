/*
 * Lends a caster's damage multiplier to the target for a single TakeSpell call, and adds the held
 * upgrades and the three multipliers to the state digest.
 */
#include "characters/character.h"
#include "engine/core/state_digest.h"
#include "spells/spell_upgrade.h"

namespace Arcwyn::Characters {

void Character::ReceiveSpell(Spells::BaseSpells* spell, const std::vector<SpellUpgrade*>& upgrades,
                             float dmgScale) {
    // Restored even if TakeSpell destroys nothing; a nested hand-over keeps its own value.
    const float previous = incomingDmgMult;
    incomingDmgMult = dmgScale;
    TakeSpell(spell, upgrades);
    incomingDmgMult = previous;
}

void Character::DigestState(engine::StateDigest& digest) const {
    // The count goes first, and a null entry still adds a text, so count and texts agree.
    digest.Value(static_cast<uint64_t>(upgradeList.size()));
    for (const SpellUpgrade* upgrade : upgradeList) digest.Text(upgrade ? upgrade->name : "");
    digest.Value(projMult);
    digest.Value(dmgMult);
    digest.Value(incomingDmgMult);
}

}  // namespace Arcwyn::Characters
