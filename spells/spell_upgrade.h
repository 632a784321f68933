#pragma once
// One upgrade (talent) for one spell. Records are owned by SpellUpgradeDatabase; a character's
// upgrade list holds pointers to the same records (membership is tested by identity).
#include <cstdint>
#include <string>

#include "spells/damage_types.h"

class SpellUpgrade {
public:
    // main attributes
    int32_t spellID = 0;
    std::string name;
    std::string description;  // talent text with {name}, {u_name}, {value}, ... placeholders
    float value = 0.0f;       // added to the spell's dmg per copy held
    bool canHaveMultipleTimes = true;
    // optional
    float triggerChance = 100.0f;  // percent chance that a hit fires the hit event
    // if there is a damage type bonus
    bool isDamageTypeBonus = false;
    Arcwyn::Spells::DamageTypes damageType = Arcwyn::Spells::DamageTypes::Physical;
    float damageTypeValue = 0.0f;
    // if there is a radius bonus
    bool isRadiusBonus = false;
    float radiusBonus = 0.0f;  // world units
    // rain from this spell
    int32_t rainDens = 0;
    int32_t rainWaves = 0;
    bool isRaining = false;
    // this spell pierces now
    bool isPiercing = false;
    int32_t pierceCount = 0;
    // this spell shoots multiple now
    bool isMultiShot = false;
    int32_t multiShotCount = 0;
};
