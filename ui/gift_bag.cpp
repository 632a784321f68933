/*
 * Counts the gifts collected, by spell id, and spends them. Add and Take change the counts, while
 * DrinkDraught checks the player and the spell before taking one out and applying it. Talent
 * points share the same map under id 0, and DigestState feeds the counts to the state digest.
 */
#include "ui/gift_bag.h"

#include "characters/player.h"
#include "engine/core/log.h"
#include "engine/core/state_digest.h"
#include "engine/core/transform.h"
#include "game/sound_cues.h"
#include "spells/base_spells.h"
#include "spells/database/spell_database.h"

namespace Arcwyn::UI {

namespace {
Spells::BaseSpells* SpellOf(int spellId) {
    const auto* db = Spells::database::SpellDatabase::Instance();
    return db ? db->FindSpellByID(spellId) : nullptr;
}
}  // namespace

void GiftBag::Add(Content content) { ++counts_[content.spellId]; }

int GiftBag::Count(Content content) const {
    const auto it = counts_.find(content.spellId);
    return it == counts_.end() ? 0 : it->second;
}

bool GiftBag::Take(Content content) {
    const auto it = counts_.find(content.spellId);
    if (it == counts_.end() || it->second <= 0) return false;
    // The entry stays in the map at zero, so a spent gift still appears in the digest, unlike one
    // never collected.
    --it->second;
    return true;
}

bool GiftBag::DrinkDraught(int spellId) {
    Characters::Player* player = Characters::Player::Instance.get();
    Spells::BaseSpells* spell = SpellOf(spellId);
    // Take has to stand last: the || chain stops at the first failed check, so a draught is spent
    // only when it can be drunk.
    if (!player || player->IsDead() || player->disabled || !spell || !Take({spellId})) return false;
    engine::Log("draught: " + spell->SpellName());
    // Whatever is not a Heal sounds as a buff.
    const Sound::CastKind kind = dynamic_cast<Spells::Heal*>(spell) ? Sound::CastKind::Heal : Sound::CastKind::Buff;
    Sound::SpellCast(kind, static_cast<int>(spell->DmgType()), player->transform().position().x);
    player->TakeSpell(spell, player->GetUpgradesList());
    return true;
}

std::string GiftBag::NameOf(Content content) {
    if (content.isTalentPoint()) return "Talent point";
    const Spells::BaseSpells* spell = SpellOf(content.spellId);
    return (spell ? spell->SpellName() : "Unknown") + " draught";
}

void GiftBag::DigestState(engine::StateDigest& digest) const {
    digest.Value(static_cast<uint64_t>(counts_.size()));
    // std::map walks its keys in ascending order, so the digest does not depend on the order the
    // gifts were picked up in.
    for (const auto& [spellId, count] : counts_) {
        digest.Value(spellId);
        digest.Value(count);
    }
}

}  // namespace Arcwyn::UI
