#pragma once
// Base of the player character and the enemies: the held upgrades, the projectile and damage
// multipliers, and the four operations every fighter answers.
//
// Damage multiplier hand-over: a projectile remembers its caster's dmgMult at cast time and
// hands its spell over through ReceiveSpell(spell, upgrades, dmgMult). ReceiveSpell sets
// incomingDmgMult for the duration of the TakeSpell call, so TakeSpell keeps its two-argument
// form and an implementation scales the hit damage it computes by IncomingDmgMult()
// (1 outside such a call, and 1 for every cast without a damage buff).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

class SpellUpgrade;

namespace engine {
class GameObject;
}
namespace Arcwyn::Spells {
class BaseSpells;
}

namespace Arcwyn::Characters {

class Character : public engine::Component {
public:
    virtual void TakeDamage(float amount) = 0;
    virtual void Die() = 0;
    // `upgrades` is the caster's upgrade list.
    virtual void TakeSpell(Spells::BaseSpells* spell, const std::vector<SpellUpgrade*>& upgrades) = 0;

    // Calls TakeSpell with IncomingDmgMult() = dmgScale during the call.
    void ReceiveSpell(Spells::BaseSpells* spell, const std::vector<SpellUpgrade*>& upgrades, float dmgScale);
    float IncomingDmgMult() const { return incomingDmgMult; }

    void AddToUpgradesList(SpellUpgrade* item) { upgradeList.push_back(item); }
    // The list itself, not a copy: talents append to it.
    std::vector<SpellUpgrade*>& GetUpgradesList() { return upgradeList; }
    const std::vector<SpellUpgrade*>& GetUpgradesList() const { return upgradeList; }

    float ProjMult() const { return projMult; }
    void SetProjMult(float v) { projMult = v; }
    float DmgMult() const { return dmgMult; }
    void SetDmgMult(float v) { dmgMult = v; }

    // Template of the floating damage number (a UI text among its children); set by the scene.
    engine::Ref<engine::GameObject> DmgObject;

    void DigestState(engine::StateDigest& digest) const override;

protected:
    Character() = default;
    Character(const Character&) = default;

    virtual void RefillHp(float amount) = 0;

    std::vector<SpellUpgrade*> upgradeList;
    float projMult = 0.0f;
    float dmgMult = 0.0f;

private:
    float incomingDmgMult = 1.0f;
};

}  // namespace Arcwyn::Characters
