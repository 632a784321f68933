#include "characters/character.h"

namespace Arcwyn::Characters {

void Character::ReceiveSpell(Spells::BaseSpells* spell, const std::vector<SpellUpgrade*>& upgrades,
                             float dmgScale) {
    // Restored even if TakeSpell destroys nothing; a nested hand-over keeps its own value.
    const float previous = incomingDmgMult;
    incomingDmgMult = dmgScale;
    TakeSpell(spell, upgrades);
    incomingDmgMult = previous;
}

}  // namespace Arcwyn::Characters
