/*
 * Turns a gesture into a spawned spell for one character and runs delayed extra casts as
 * coroutines. OnStart fills `spells` from the catalogue, so gesture lookups find nothing until it
 * has run, while id lookups ask the catalogue directly. Casting refuses a spell while a Cooldown
 * component for it sits on the same object; otherwise it spawns, arms, adds that component and
 * raises OnCast. The multi-shot, rain and combo routines reuse Spawn and Arm but bypass Casting,
 * so they neither check nor start a cooldown.
 */
#include "spells/cast.h"

#include <algorithm>

#include "characters/character.h"
#include "characters/player.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_api.h"
#include "game/constants.h"
#include "game/sound_cues.h"
#include "spells/base_spells.h"
#include "spells/combos/combo.h"
#include "spells/database/spell_database.h"
#include "spells/effects/cooldown.h"
#include "spells/falling_rotate.h"
#include "spells/message_line.h"
#include "spells/projetile.h"
#include "spells/spell_upgrade.h"

namespace Arcwyn::Characters {

using Spells::BaseSpells;
using Spells::Projetile;

namespace {

constexpr float kExtraShotSpeed = 100.0f;
constexpr float kMultiShotFirstWait = 0.31f;
constexpr float kMultiShotInterval = 0.21f;
constexpr float kRainFirstWait = 0.031f;
constexpr float kRainArmedWait = 0.021f;
constexpr float kRainDropWait = 0.51f;
constexpr float kComboWait = 1.0f;

}  // namespace

void Cast::OnStart() {
    if (engine::GameObject* hud = engine::Find("UI")) UI = hud->GetComponent<Spells::MessageLine>();
    const auto* db = Spells::database::SpellDatabase::Instance();
    // Cleared before the null check, so without a catalogue every gesture lookup gives null.
    for (auto& list : spells) list.clear();
    if (!db) return;
    std::vector<std::vector<BaseSpells*>> lists = db->KindLists();
    // KindLists returns five lists, the size of the array; the two counts must stay equal because
    // move does not check the destination.
    std::move(lists.begin(), lists.end(), spells.begin());
}

engine::Vec3 Cast::CastPoint() const {
    const engine::Vec3 p = transform().position();
    return {p.x, p.y + 1.0f, 0.0f};
}

BaseSpells* Cast::Casting(const std::string& Gesture, float speed, float dmgMult, bool& isSuccessCast) {
    // Set before the first return, so an unknown gesture and a cooling spell both report false.
    isSuccessCast = false;
    BaseSpells* spell = FindSpellByGesture(Gesture);
    if (!spell) return nullptr;
    const bool byPlayer = dynamic_cast<Player*>(parent.get()) != nullptr;
    if (IsOnCd(spell)) {
        if (byPlayer) {
            Sound::SpellOnCooldown();
            if (Spells::MessageLine* hud = UI.get())
                hud->ErrorMessage(Constant::Constants::ERROR_TEXT, "this spell on cd", spell->SpellName());
        }
        return nullptr;
    }

    // A missing template or projectile does not cancel the cast: the cooldown, the event and the
    // success flag still follow.
    if (engine::GameObject* shot = Spawn(*spell, CastPoint())) {
        if (auto* projectile = shot->GetComponent<Projetile>()) {
            Arm(*projectile, *spell, speed);
            // Set here and not in Arm, so the extra casts leave the projectile's own dmgMult
            // untouched.
            projectile->dmgMult = dmgMult;
        } else {
            engine::Log("spell template without a projectile: " + spell->SpellName());
        }
    }

    // This component is the whole cooldown record: IsOnCd finds it by searching the object it is
    // added to.
    auto* cooldown = gameObject().AddComponent<Spells::Effects::Cooldown>();
    cooldown->SetParent(parent.get());
    cooldown->SetSpell(spell);

    // Heals and buffs reach the caster at cast time, in addition to whatever was spawned above.
    if (Character* caster = parent.get())
        if (dynamic_cast<Spells::Heal*>(spell) || dynamic_cast<Spells::Buff*>(spell))
            caster->TakeSpell(spell, caster->GetUpgradesList());

    if (byPlayer) {
        const Sound::CastKind kind = dynamic_cast<Spells::Heal*>(spell)   ? Sound::CastKind::Heal
                                     : dynamic_cast<Spells::Buff*>(spell) ? Sound::CastKind::Buff
                                                                          : Sound::CastKind::Damage;
        Sound::SpellCast(kind, static_cast<int>(spell->DmgType()), CastPoint().x);
    }
    engine::Log("cast: " + spell->SpellName());
    // Raised after the cooldown component has been added and before isSuccessCast turns true.
    if (!OnCast.empty()) OnCast.Raise(Gesture, spell->SpellName());
    isSuccessCast = true;
    return spell;
}

// Compares ids, not pointers. No time is read here: a spell is ready again once its Cooldown
// component is gone. Null counts as not cooling.
bool Cast::IsOnCd(const BaseSpells* sp) const {
    if (!sp) return false;
    for (const auto* cooldown : gameObject().GetComponents<Spells::Effects::Cooldown>())
        if (cooldown->GetSpellID() == sp->ID()) return true;
    return false;
}

// Returns at once. The routine keeps the raw pointer and reads it after its waits, so the upgrade
// must outlive the routine; the same holds for CastRain and ComboCasting.
void Cast::CastMulti(SpellUpgrade* upgr) { StartRoutine(CastMultiShot(upgr)); }

void Cast::CastRain(SpellUpgrade* upgr) { StartRoutine(CastRaining(upgr)); }

void Cast::ComboCasting(Spells::Combos::Combo* combo) { StartRoutine(CastCombo(combo)); }

BaseSpells* Cast::CastingOnNetwork(const std::string& gesture) {
    BaseSpells* spell = FindSpellByGesture(gesture);
    // The cast of a null spell is null, so an unknown gesture falls through and returns null.
    // Other kinds are looked up and returned without being applied.
    if (dynamic_cast<Spells::Heal*>(spell)) {
        engine::Log("castingonnetwork: " + spell->SpellName());
        if (Character* caster = parent.get()) caster->TakeSpell(spell, caster->GetUpgradesList());
    }
    return spell;
}

BaseSpells* Cast::FindSpellByID(int32_t ID) {
    const auto* db = Spells::database::SpellDatabase::Instance();
    return db ? db->FindSpellByID(ID) : nullptr;
}

// Walks the lists in catalogue order, so when two spells share a gesture the earlier one wins.
BaseSpells* Cast::FindSpellByGesture(const std::string& Gesture) const {
    for (const auto& list : spells)
        for (BaseSpells* spell : list)
            if (spell->GestureName() == Gesture) return spell;
    return nullptr;
}

BaseSpells* Cast::FindSpellByName(const std::string& name) const {
    for (const auto& list : spells)
        for (BaseSpells* spell : list)
            if (spell->SpellName() == name) return spell;
    return nullptr;
}

engine::GameObject* Cast::Spawn(const BaseSpells& spell, engine::Vec3 position) const {
    const engine::GameObject* prefab = spell.SpellPrefab() ? spell.SpellPrefab() : spell.Icon();
    if (!prefab) {
        engine::Log("spell without a template: " + spell.SpellName());
        return nullptr;
    }
    return engine::Instantiate(*prefab, position, engine::Quat::Identity());
}

// `spell` is stored as a pointer to the shared record, not a copy. Without a parent the instance
// id becomes 0. Direction and dmgMult are left to the callers.
void Cast::Arm(Projetile& projectile, BaseSpells& spell, float speed) const {
    projectile.Speed = speed;
    projectile.ID = spell.ID();
    projectile.caster = parent;
    projectile.spell = &spell;
    projectile.parentInstanceID = parent ? parent->GetInstanceID() : 0;
}

engine::Routine Cast::CastMultiShot(SpellUpgrade* upgr) {
    // With multiShotCount 3 the shots come about 0.31, 0.52 and 0.73 seconds after the start.
    co_await engine::WaitForSeconds{kMultiShotFirstWait};
    for (int32_t i = 0; i < upgr->multiShotCount; ++i) {
        BaseSpells* spell = FindSpellByID(upgr->spellID);
        if (!spell) {
            engine::Log("multi-shot upgrade names no spell: " + std::to_string(upgr->spellID));
            co_return;
        }
        // CastPoint is read anew for each shot, so the shots follow a moving caster.
        engine::GameObject* shot = Spawn(*spell, CastPoint());
        auto* projectile = shot ? shot->GetComponent<Projetile>() : nullptr;
        // Skips the wait as well, so the next attempt follows immediately.
        if (!projectile) continue;
        Arm(*projectile, *spell, kExtraShotSpeed);
        projectile->direction = {1.0f, 0.0f};
        projectile->DisableEventCall = true;
        co_await engine::WaitForSeconds{kMultiShotInterval};
    }
}

engine::Routine Cast::CastRaining(SpellUpgrade* upgr) {
    co_await engine::WaitForSeconds{kRainFirstWait};
    for (int32_t j = 0; j < upgr->rainWaves; ++j) {
        for (int32_t i = 0; i < upgr->rainDens; ++i) {
            BaseSpells* spell = FindSpellByID(upgr->spellID);
            if (!spell) {
                engine::Log("rain upgrade names no spell: " + std::to_string(upgr->spellID));
                co_return;
            }
            const engine::Vec3 caster = transform().position();
            // Drops run left to right: with the caster at x 10 and rainDens 3 they start at x 11,
            // 13 and 15, eight units above. The position is read again for each drop, so the rain
            // moves with the caster.
            engine::GameObject* drop = Spawn(*spell, {caster.x + 1.0f + 2.0f * static_cast<float>(i), caster.y + 8.0f, 0.0f});
            if (drop) {
                if (auto* tilt = drop->GetComponentInChildren<Spells::FallingRotate>(true))
                    tilt->SetRotation();
                else
                    engine::Log("rain drop without FallingRotate: " + spell->SpellName());
                if (auto* projectile = drop->GetComponent<Projetile>()) {
                    Arm(*projectile, *spell, kExtraShotSpeed);
                    projectile->direction = {0.0f, -1.0f};
                    projectile->DisableEventCall = true;
                    // An armed drop takes 0.021 + 0.51 = 0.531 seconds in all, so two waves of
                    // three last about 3.2 seconds. A drop that failed to spawn still takes the
                    // 0.51 below.
                    co_await engine::WaitForSeconds{kRainArmedWait};
                }
            }
            co_await engine::WaitForSeconds{kRainDropWait};
        }
    }
}

engine::Routine Cast::CastCombo(Spells::Combos::Combo* combo) {
    co_await engine::WaitForSeconds{kComboWait};
    // Copied so that the loop does not iterate the combo's own vector across waits. The combo must
    // still stay alive, as its name is read when an id is unknown.
    const std::vector<int32_t> castList = combo->CastList();
    for (const int32_t id : castList) {
        if (BaseSpells* spell = FindSpellByID(id)) {
            if (engine::GameObject* shot = Spawn(*spell, CastPoint())) {
                if (auto* projectile = shot->GetComponent<Projetile>())
                    Arm(*projectile, *spell, kExtraShotSpeed);
                else
                    engine::Log("combo spell template without a projectile: " + spell->SpellName());
            }
        } else {
            engine::Log("combo " + combo->ComboName() + " names no spell: " + std::to_string(id));
        }
        // Runs for unknown ids too, so each id keeps its one-second slot: three ids fall at about
        // 1, 2 and 3 seconds.
        co_await engine::WaitForSeconds{kComboWait};
    }
}

}  // namespace Arcwyn::Characters
