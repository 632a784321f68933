#pragma once
// An enemy: walks in from the right with a random weakness, runs after two seconds, stops next to
// the player and hits for 5 every two seconds; spells of its weakness hurt it three times as much.
#include <string>
#include <vector>

#include "characters/character.h"
#include "engine/core/multicast.h"
#include "engine/core/object.h"
#include "spells/damage_types.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace Arcwyn::Characters::Enemy {

// How a blow met the enemy: a spell of its weakness, a spell of another type, or untyped damage
// (a poison's tick).
enum class HitKind { Plain, Weakness, Resisted };

struct Hit {
    float amount = 0;
    HitKind kind = HitKind::Plain;
    bool killed = false;  // this blow took the last of its health
};

class Enemy : public engine::ComponentT<Enemy, Arcwyn::Characters::Character> {
public:
    // The damage of every attack, for bosses too.
    static constexpr float kAttackDamage = 5.0f;
    // Distance to the player at which the enemy stops and starts attacking.
    static constexpr float kStopDistance = 1.0f;

    Enemy();

    float Hp() const { return hp_; }
    void SetHp(float hp) { hp_ = hp; }
    int Level() const { return level; }
    // Also sets the walking and running speeds for that level.
    void SetLevel(int value);
    void SetBoss(bool b) { Boss = b; }
    bool IsTraining() const { return isTraining_; }
    void SetIsTraining(bool training) { isTraining_ = training; }
    bool IsDead() const { return isDead_; }
    void SetIsDead(bool dead) { isDead_ = dead; }
    Arcwyn::Spells::DamageTypes GetWeakness() const { return weakness; }
    float WalkSpeed() const { return walkSpeed; }
    float RunSpeed() const { return runSpeed; }
    // The kind's name: the template's, without the copy's "(Clone)" ("Goblin", "Demon Lord").
    std::string KindName() const;
    // Not moving: before set-up, next to the player, or dead.
    bool isStopped() const { return horizontal == 0; }

    // Raised once at the end of set-up (spawners and the tutorial subscribe).
    engine::Multicast<Enemy&> OnStarted;
    // The moments the screen answers: every blow taken; an attack's swing, with the seconds
    // until it lands; the attack landing; the death (once).
    engine::Multicast<const Hit&> OnHit;
    engine::Multicast<float> OnWindUp;
    engine::Multicast<> OnStrike;
    engine::Multicast<> OnDied;
    // Raised once for every enemy that falls to the player (not the tutorial's, not a dismissed
    // one): the journey fight counts them.
    static engine::Multicast<Enemy&>& OnAnyDefeated();

    void OnStart() override;
    void OnUpdate() override;
    void VisitRefs(engine::RefVisitor& v) override;
    void DigestState(engine::StateDigest& digest) const override;

    void TakeDamage(float amount) override;
    void Die() override;
    // The fight is over: falls where it stands, credited to no one.
    void Dismiss();
    void TakeSpell(Arcwyn::Spells::BaseSpells* spell, const std::vector<SpellUpgrade*>& upgrades) override;

    bool Boss = false;
    // Weakness icons, one template per damage type (set in the scene).
    engine::Ref<engine::GameObject> poisonWeakness;
    engine::Ref<engine::GameObject> iceWeakness;
    engine::Ref<engine::GameObject> coldWeakness;
    engine::Ref<engine::GameObject> fireWeakness;
    engine::Ref<engine::GameObject> physicalWeakness;

protected:
    void RefillHp(float) override {}

private:
    void Fall(bool credited);
    void StartAttacking();
    void DealDmg();
    void DrawWeakness();
    const engine::Ref<engine::GameObject>& IconFor(Arcwyn::Spells::DamageTypes type) const;
    void SetTrigger(const char* name);
    void ResetTrigger(const char* name);

    int level = 0;
    engine::Ref<engine::GameObject> plr;
    engine::Ref<engine::Animator> animator;
    float walkStartTime = 0;
    int horizontal = 0;
    bool isDead_ = false;
    Arcwyn::Spells::DamageTypes weakness = Arcwyn::Spells::DamageTypes::Physical;
    float speed = 0;
    float walkSpeed = 0;
    float runSpeed = 0;
    float dis = 0;
    bool isWalking = true;
    bool isTraining_ = false;
    float hp_ = 0;
    HitKind incoming_ = HitKind::Plain;  // of the spell being taken, for the next TakeDamage
};

}  // namespace Arcwyn::Characters::Enemy
