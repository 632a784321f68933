/*
 * Runs an enemy from its walk towards the player to its removal. OnStart finds the player object
 * and draws a weakness, then OnUpdate moves the enemy until it is close enough and hands over to
 * timers: StartAttacking repeats, and each swing schedules DealDmg. Spells come in through
 * TakeSpell, which works out the damage and passes it to TakeDamage, and that calls Die once
 * health is used up. Die and Dismiss both end in Fall, which stops the timers and schedules the
 * object's destruction.
 */
#include "characters/enemy/enemy.h"

#include <cmath>
#include <string>

#include "characters/enemy/enemy_pause.h"
#include "characters/player.h"
#include "engine/core/float_text.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/scene_api.h"
#include "engine/core/state_digest.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "game/sound_cues.h"
#include "spells/base_spells.h"
#include "spells/effects/poison_effect.h"
#include "spells/spell_upgrade.h"

namespace Arcwyn::Characters::Enemy {

using Arcwyn::Spells::DamageTypes;

namespace {
constexpr float kRunAfterSeconds = 2.0f;      // of movement, then the enemy runs
constexpr float kFirstAttackSeconds = 0.5f;   // after stopping
constexpr float kAttackIntervalSeconds = 2.0f;
constexpr float kHitDelaySeconds = 0.5f;      // from the swing to the damage
constexpr float kRemoveAfterDeathSeconds = 1.0f;
constexpr float kWeaknessFactor = 3.0f;
constexpr float kOtherTypeFactor = 0.5f;
}  // namespace

Enemy::Enemy() {
    // Raising the event never meets an empty list.
    OnStarted.Subscribe([](Enemy&) {});
    // Invoke and InvokeRepeating below ask for these methods by text, so the strings must match.
    BindMethod("StartAttacking", &Enemy::StartAttacking);
    BindMethod("DealDmg", &Enemy::DealDmg);
}

std::string Enemy::KindName() const {
    std::string name = gameObject().name;
    if (const auto at = name.find("(Clone)"); at != std::string::npos) name.erase(at);
    return name;
}

// Level also sets the score for a defeat. Level 4 walks at 0.5, level 5 at 0.65 and level 10 at
// 0.75.
void Enemy::SetLevel(int value) {
    dis = -1;
    if (value <= 4) {
        walkSpeed = 0.5f;
        runSpeed = 0.65f;
    } else if (value <= 9) {
        walkSpeed = 0.65f;
        runSpeed = 0.75f;
    } else {
        walkSpeed = 0.75f;
        runSpeed = 0.85f;
    }
    level = value;
}

void Enemy::VisitRefs(engine::RefVisitor& v) {
    // Icon templates kept inside the enemy's own tree point at the copy's own icons.
    v(poisonWeakness);
    v(iceWeakness);
    v(coldWeakness);
    v(fireWeakness);
    v(physicalWeakness);
}

void Enemy::OnStart() {
    animator = gameObject().GetComponent<engine::Animator>();
    horizontal = -1;
    plr = engine::Find("Player(Clone)");
    DrawWeakness();
    // Raised last, so listeners already find the weakness drawn.
    OnStarted.Raise(*this);
}

void Enemy::DrawWeakness() {
    // A fresh clock-seeded generator per enemy, as the shared one is kept for the rest.
    engine::Rng generator = engine::ClockSeededGenerator();
    const auto drawn = static_cast<DamageTypes>(generator.Range(0, Arcwyn::Spells::kDamageTypeCount));
    // The weakness counts even when its type has no icon to show.
    if (const engine::GameObject* icon = IconFor(drawn).get()) engine::Instantiate(*icon, &transform());
    weakness = drawn;
}

const engine::Ref<engine::GameObject>& Enemy::IconFor(DamageTypes type) const {
    switch (type) {
        case DamageTypes::Fire: return fireWeakness;
        case DamageTypes::Ice: return iceWeakness;
        case DamageTypes::Cold: return coldWeakness;
        case DamageTypes::Poison: return poisonWeakness;
        case DamageTypes::Physical: break;
    }
    return physicalWeakness;
}

void Enemy::OnUpdate() {
    if (const EnemyPause* pause = EnemyPause::Current.get(); pause && pause->AIPause()) return;
    // Zero in horizontal means the enemy has arrived. Returning here keeps InvokeRepeating below
    // from being started again on later frames.
    if (horizontal == 0 || isDead_) return;

    const float now = engine::Time::time();
    // Zero stands for "not yet moving", so the run delay counts from the first moving frame, not
    // from creation.
    if (walkStartTime == 0) walkStartTime = now;
    if (now - walkStartTime > kRunAfterSeconds) {
        isWalking = false;
        SetTrigger("run");
    } else {
        SetTrigger("walk");
    }
    speed = isWalking ? walkSpeed : runSpeed;

    engine::Transform& t = transform();
    engine::Vec3 scale = t.localScale();
    // The absolute value is taken first, so the sign does not flip back on the next frame and the
    // size is kept.
    if (horizontal < 0) scale.x = -std::fabs(scale.x);
    if (horizontal > 0) scale.x = std::fabs(scale.x);
    t.SetLocalScale(scale);

    engine::Vec3 position = t.position();
    // The direction comes from dis, while horizontal only turns the sprite. At speed 0.5, a frame
    // of 0.1 s moves the enemy 0.05 to the left.
    position.x += dis * engine::Time::deltaTime() * speed;
    t.SetPosition(position);

    // With no player object there is nothing to stop at, and the enemy walks on.
    if (!plr) return;
    const engine::Vec2 offset = position.XY() - plr->transform().position().XY();
    if (offset.Length() < kStopDistance) {
        horizontal = 0;
        ResetTrigger("run");
        ResetTrigger("walk");
        SetTrigger("idle_1");
        // The first swing comes 0.5 s after stopping and its damage 0.5 s later, so hits fall at
        // about 1, 3 and 5 s.
        InvokeRepeating("StartAttacking", kFirstAttackSeconds, kAttackIntervalSeconds);
    }
}

void Enemy::StartAttacking() {
    for (const char* trigger : {"skill_1", "skill_2", "hit_1", "hit_2"}) ResetTrigger(trigger);
    const int n = engine::Random::Range(1, 3);
    engine::Log(std::to_string(n));
    SetTrigger(n == 1 ? "skill_1" : "skill_2");
    Invoke("DealDmg", kHitDelaySeconds);
    OnWindUp.Raise(kHitDelaySeconds);
}

void Enemy::DealDmg() {
    OnStrike.Raise();
    if (Player* player = Player::Instance.get()) player->TakeDamage(kAttackDamage);
}

void Enemy::TakeSpell(Arcwyn::Spells::BaseSpells* spell, const std::vector<SpellUpgrade*>& upgrades) {
    engine::Log("TakeSpell Enemy");
    if (!spell) return;
    const float factor = spell->DmgType() == weakness ? kWeaknessFactor : kOtherTypeFactor;
    if (!isDead_) Sound::SpellHit(static_cast<int>(spell->DmgType()), factor > 1.0f, transform().position().x);
    if (auto* attack = dynamic_cast<Arcwyn::Spells::Attack*>(spell)) {
        float valueSum = 0;
        float typeSum = 0;
        for (const SpellUpgrade* upgrade : upgrades) {
            // An upgrade counts only for the spell it belongs to.
            if (!upgrade || upgrade->spellID != spell->ID()) continue;
            valueSum += upgrade->value;
            if (upgrade->isDamageTypeBonus && upgrade->damageType == spell->DmgType())
                typeSum += upgrade->damageTypeValue;
        }
        // The caster's damage buff, taken when the spell was cast (1 without a buff).
        incoming_ = factor > 1.0f ? HitKind::Weakness : HitKind::Resisted;
        // With base damage 10, an upgrade value of 5, a type bonus of 2 and no buff, a weakness
        // hit deals 3 * 17 = 51 and any other 8.5.
        TakeDamage(factor * (typeSum + (valueSum + attack->Dmg())) * IncomingDmgMult());
    }
    // Tested apart from Attack, so a spell that is both hits first and then poisons.
    if (dynamic_cast<Arcwyn::Spells::Dot*>(spell)) {
        auto* poison = gameObject().AddComponent<Arcwyn::Spells::Effects::PoisonEffect>();
        poison->parent = this;
        poison->SetSpell(spell);
    }
}

void Enemy::TakeDamage(float amount) {
    engine::Log("Hp was: " + engine::FormatFloat(hp_));
    SetTrigger(engine::Random::Range(1, 3) == 1 ? "hit_1" : "hit_2");
    hp_ -= amount;
    // The last field marks the killing blow. It must be worked out before Die sets isDead_, and
    // stays false for hits on a fallen enemy.
    const Hit hit{amount, incoming_, !isDead_ && hp_ <= 0};
    // Reset before listeners run, so damage that does not come through TakeSpell is reported as
    // Plain.
    incoming_ = HitKind::Plain;
    OnHit.Raise(hit);
    if (hp_ <= 0) Die();
}

engine::Multicast<Enemy&>& Enemy::OnAnyDefeated() {
    static engine::Multicast<Enemy&> event;
    return event;
}

namespace {
const engine::ProcessReset kResetDefeatListeners{"Enemy::OnAnyDefeated", [] { Enemy::OnAnyDefeated().Clear(); }};
}  // namespace

// A training enemy falls without score or defeat event.
void Enemy::Die() { Fall(!isTraining_); }

void Enemy::Dismiss() { Fall(false); }

void Enemy::Fall(bool credited) {
    if (!isDead_) Sound::EnemyDied(Boss, transform().position().x);
    // Remembered before isDead_ changes, so OnDied is raised once even if Fall runs again.
    const bool first = !isDead_;
    if (!isDead_ && credited) {
        // A level 3 boss gives 8 points, a plain level 3 enemy 3.
        if (Player* player = Player::Instance.get()) player->GiveScore(Boss ? level + 5 : level);
        isDead_ = true;
        OnAnyDefeated().Raise(*this);
    }
    horizontal = 0;
    isDead_ = true;
    // Also drops a DealDmg already scheduled, so a swing begun before death does not land.
    CancelInvoke();
    for (const char* trigger : {"run", "walk", "idle_1", "skill_1", "skill_2", "hit_1"}) ResetTrigger(trigger);
    SetTrigger("hit_2");
    SetTrigger("death");
    engine::Destroy(&gameObject(), kRemoveAfterDeathSeconds);
    if (first) OnDied.Raise();
}

void Enemy::SetTrigger(const char* name) {
    if (engine::Animator* a = animator.get()) a->SetTrigger(name);
}

void Enemy::ResetTrigger(const char* name) {
    if (engine::Animator* a = animator.get()) a->ResetTrigger(name);
}

// Only plain values go in; the player and animator references stay out.
void Enemy::DigestState(engine::StateDigest& digest) const {
    Character::DigestState(digest);
    digest.Value(Boss);
    digest.Value(level);
    digest.Value(walkStartTime);
    digest.Value(horizontal);
    digest.Value(isDead_);
    digest.Value(weakness);
    digest.Value(speed);
    digest.Value(walkSpeed);
    digest.Value(runSpeed);
    digest.Value(dis);
    digest.Value(isWalking);
    digest.Value(isTraining_);
    digest.Value(hp_);
    digest.Value(incoming_);
}

}  // namespace Arcwyn::Characters::Enemy
