#pragma once
// Spell records. Every spell is one of the kinds below; kind tests use dynamic_cast and follow
// the hierarchy (a Dot is an Attack, a Debuff is a Buff). Records are owned by SpellDatabase and
// live for the whole run; everyone else holds plain pointers to them.
#include <cstdint>
#include <string>

#include "spells/damage_types.h"

namespace engine {
class GameObject;
}

namespace Arcwyn::Spells {

class BaseSpells {
public:
    virtual ~BaseSpells() = 0;

    int32_t ID() const { return iD; }
    void SetID(int32_t v) { iD = v; }
    const std::string& SpellName() const { return spellName; }
    void SetSpellName(std::string v) { spellName = std::move(v); }
    // Template with the spell's picture (a sprite renderer); spawned by a cast when SpellPrefab is empty.
    engine::GameObject* Icon() const { return icon; }
    void SetIcon(engine::GameObject* v) { icon = v; }
    const std::string& Desc() const { return desc; }
    void SetDesc(std::string v) { desc = std::move(v); }
    float Cd() const { return cd; }
    void SetCd(float v) { cd = v; }
    const std::string& GestureName() const { return gestureName; }
    void SetGestureName(std::string v) { gestureName = std::move(v); }
    const std::string& CounterID() const { return counterID; }
    void SetCounterID(std::string v) { counterID = std::move(v); }
    DamageTypes DmgType() const { return dmgType; }
    void SetDmgType(DamageTypes v) { dmgType = v; }
    // The template each cast spawns; it carries a Projetile.
    engine::GameObject* SpellPrefab() const { return spellPrefab; }
    void SetSpellPrefab(engine::GameObject* v) { spellPrefab = v; }

protected:
    BaseSpells() = default;
    BaseSpells(const BaseSpells&) = default;

private:
    int32_t iD = 0;
    std::string spellName;
    engine::GameObject* icon = nullptr;
    std::string desc;
    float cd = 0.0f;
    std::string gestureName;
    std::string counterID;
    DamageTypes dmgType = DamageTypes::Physical;
    engine::GameObject* spellPrefab = nullptr;
};

inline BaseSpells::~BaseSpells() = default;

class Attack : public BaseSpells {
public:
    float Dmg() const { return dmg; }
    void SetDmg(float v) { dmg = v; }

private:
    float dmg = 0.0f;
};

// Damage on impact, then `dmg` again once a second while `sec` lasts.
class Dot : public Attack {
public:
    float Sec() const { return sec; }
    void SetSec(float v) { sec = v; }

private:
    float sec = 0.0f;
};

// A timed change of the caster's multipliers; zero fields leave the multiplier alone.
class Buff : public BaseSpells {
public:
    float ProjetileSpeed() const { return projetileSpeed; }
    void SetProjetileSpeed(float v) { projetileSpeed = v; }
    float BonusDmg() const { return bonusDmg; }
    void SetBonusDmg(float v) { bonusDmg = v; }
    bool Cdr() const { return cdr; }
    void SetCdr(bool v) { cdr = v; }
    float Duration() const { return duration; }
    void SetDuration(float v) { duration = v; }

private:
    float projetileSpeed = 0.0f;
    float bonusDmg = 0.0f;
    bool cdr = false;
    float duration = 0.0f;
};

// Behaves as a Buff everywhere; kept apart so the catalogue can list it on its own.
class Debuff : public Buff {};

class Heal : public BaseSpells {
public:
    float HealAmount() const { return healAmount; }
    void SetHealAmount(float v) { healAmount = v; }

private:
    float healAmount = 0.0f;
};

}  // namespace Arcwyn::Spells
