#pragma once
// The spell catalogue: every spell of the game, loaded from "Database/Spells" on first use and
// kept for the whole run. It owns the records and the scene templates (icons, projectiles)
// they point at; those templates are never live and are copied by World::Instantiate.
#include <memory>
#include <string>
#include <vector>

#include "spells/base_spells.h"

namespace engine {
class GameObject;
}

namespace Arcwyn::Spells::database {

class SpellDatabase {
public:
    // The loaded catalogue, or null when it cannot be loaded (retried on the next call).
    static SpellDatabase* Instance();
    // Drops the cached catalogue so the next Instance() loads again. Only for tools and tests:
    // every record and template pointer handed out before becomes invalid.
    static void Unload();
    // Installs a catalogue made in code in place of the asset (tools and tests).
    static void SetInstance(std::unique_ptr<SpellDatabase> catalogue);
    // Builds a catalogue from JSON text of the shipped form; null (and `error`) when malformed.
    static std::unique_ptr<SpellDatabase> FromJson(const std::string& text, std::string* error = nullptr);

    std::vector<std::unique_ptr<Attack>> attackSpells;
    std::vector<std::unique_ptr<Buff>> buffSpells;
    std::vector<std::unique_ptr<Debuff>> debuffSpells;
    std::vector<std::unique_ptr<Dot>> dotSpells;
    std::vector<std::unique_ptr<Heal>> healSpells;

    // The five kind lists in catalogue order: attack, buff, debuff, heal, dot (heal before dot).
    std::vector<std::vector<BaseSpells*>> KindLists() const;
    // Every spell in that order.
    std::vector<BaseSpells*> AllSpells() const;
    BaseSpells* FindSpellByID(int32_t id) const;
    // Exact, case-sensitive comparison.
    BaseSpells* FindSpellByName(const std::string& name) const;
    // The first spell, in the order above, that this gesture name casts.
    BaseSpells* FindSpellByGesture(const std::string& gestureName) const;
    // Attacks, then dots, whose dmgType matches; never buffs, debuffs or heals.
    std::vector<BaseSpells*> FindSpellsByDamageType(DamageTypes type) const;
    // Of those, the one with the shortest cooldown (the first of them on a tie): the spell a
    // player reaches for against an enemy of that weakness. None when no spell has the type.
    BaseSpells* FindQuickestSpellByDamageType(DamageTypes type) const;

    // Keeps a template alive as long as the catalogue; returns it.
    engine::GameObject* Own(std::unique_ptr<engine::GameObject> templateObject);

private:
    std::vector<std::unique_ptr<engine::GameObject>> templates_;
};

}  // namespace Arcwyn::Spells::database
