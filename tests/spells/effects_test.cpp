// Timed effects on a character: cooldowns, buffs and poison count down in physics steps.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "spells/cast.h"
#include "spells/effects/buff_effect.h"
#include "spells/effects/cooldown.h"
#include "spells/effects/poison_effect.h"
#include "tests/support/spell_test_support.h"

namespace {

using namespace Arcwyn::Spells;
using Effects::BuffEffect;
using Effects::Cooldown;
using Effects::PoisonEffect;
using spell_tests::TestCharacter;

constexpr float kStep = 0.02f;  // one frame per physics step

// gtest builds a new fixture for each test, so each one starts with its own world and a hero
// without effects.
class SpellEffects : public ::testing::Test {
protected:
    SpellEffects() {
        object_ = world_.CreateObject("Hero");
        hero_ = object_->AddComponent<TestCharacter>();
    }
    testing_support::TestWorld world_;
    engine::GameObject* object_;
    TestCharacter* hero_;
};

// A cooldown of 0 s does not end inside SetSpell(); the countdown is looked at in the physics
// step. Two frames of 0.01 s make up the first 0.02 s step, so the spell is still blocked after
// one frame and free after the second.
TEST_F(SpellEffects, ZeroCooldownHoldsUntilTheFirstPhysicsStep) {
    auto* caster = object_->AddComponent<Arcwyn::Characters::Cast>();
    Attack spell;
    spell.SetID(3);
    spell.SetCd(0.0f);
    auto* cooldown = object_->AddComponent<Cooldown>();
    cooldown->SetParent(hero_);
    cooldown->SetSpell(&spell);
    EXPECT_TRUE(caster->IsOnCd(&spell));
    world_.Step(0.01f);  // no physics step yet
    EXPECT_TRUE(caster->IsOnCd(&spell));
    world_.Step(0.01f);  // the first step ends it
    EXPECT_FALSE(caster->IsOnCd(&spell));
    EXPECT_TRUE(object_->GetComponents<Cooldown>().empty());
}

TEST_F(SpellEffects, CooldownsEndAfterTheirOwnSpellsCd) {
    auto* caster = object_->AddComponent<Arcwyn::Characters::Cast>();
    Attack quick, slow, other;
    quick.SetID(1);
    quick.SetCd(0.5f);
    slow.SetID(2);
    slow.SetCd(1.5f);
    other.SetID(9);
    for (Attack* spell : {&quick, &slow}) {
        auto* cooldown = object_->AddComponent<Cooldown>();
        cooldown->SetParent(hero_);
        cooldown->SetSpell(spell);
    }
    EXPECT_FALSE(caster->IsOnCd(&other));
    world_.Run(0.46f, kStep);
    EXPECT_TRUE(caster->IsOnCd(&quick));
    world_.Run(0.06f, kStep);
    EXPECT_FALSE(caster->IsOnCd(&quick));
    EXPECT_TRUE(caster->IsOnCd(&slow));
    world_.Run(1.0f, kStep);
    EXPECT_FALSE(caster->IsOnCd(&slow));
}

TEST_F(SpellEffects, CountdownsStopWhileTheGameIsPaused) {
    Attack spell;
    spell.SetID(1);
    spell.SetCd(0.1f);
    auto* cooldown = object_->AddComponent<Cooldown>();
    cooldown->SetSpell(&spell);
    // A time scale of 0 stops the countdown although the run is ten times as long as the cooldown.
    // The effect stays attached and resumes when the scale is back at 1.
    world_.time().timeScale = 0.0f;
    world_.Run(1.0f, kStep);
    EXPECT_EQ(object_->GetComponents<Cooldown>().size(), 1u);
    world_.time().timeScale = 1.0f;
    world_.Run(0.2f, kStep);
    EXPECT_TRUE(object_->GetComponents<Cooldown>().empty());
}

// The first tick falls on the first physics step and the next ones a second apart. With 2.5 s that
// gives ticks at about 0, 1 and 2 s; a fourth at 3 s would come too late.
TEST_F(SpellEffects, PoisonTicksOncePerSecondWhileItLasts) {
    Dot venom;
    venom.SetID(4);
    venom.SetDmg(3.0f);
    venom.SetSec(2.5f);
    auto* poison = object_->AddComponent<PoisonEffect>();
    poison->SetParent(hero_);
    poison->SetSpell(&venom);
    world_.Run(5.0f, kStep);
    // Has to stop the test on a mismatch, because the lines below index the recorded times.
    ASSERT_EQ(hero_->damageTaken, (std::vector<float>{3.0f, 3.0f, 3.0f}));
    const float start = hero_->damageTimes[0];
    // Within one frame: the clock sums float frame times.
    EXPECT_NEAR(start, kStep, 1e-4);
    EXPECT_NEAR(hero_->damageTimes[1] - start, 1.0f, kStep + 1e-4);
    EXPECT_NEAR(hero_->damageTimes[2] - start, 2.0f, kStep + 1e-4);
    EXPECT_TRUE(object_->GetComponents<PoisonEffect>().empty());
}

// The second poison starts 0.5 s after the first. Each lasts 1.5 s and ticks at its own 0 and 1 s,
// so four hits show that a new poison neither replaces nor prolongs the running one.
TEST_F(SpellEffects, TwoPoisonsTickSideBySide) {
    Dot venom;
    venom.SetDmg(2.0f);
    venom.SetSec(1.5f);
    for (int i = 0; i < 2; ++i) {
        auto* poison = object_->AddComponent<PoisonEffect>();
        poison->SetParent(hero_);
        poison->SetSpell(&venom);
        world_.Run(0.5f, kStep);
    }
    world_.Run(3.0f, kStep);
    EXPECT_EQ(hero_->damageTaken.size(), 4u);  // two ticks each
}

// An Attack is the base of Dot but not a Dot itself. The refusal leaves the effect without spell
// or duration and logs the reason.
TEST_F(SpellEffects, PoisonRefusesASpellThatIsNotADot) {
    Attack bolt;
    auto* poison = object_->AddComponent<PoisonEffect>();
    poison->SetParent(hero_);
    engine::LogCapture log;
    poison->SetSpell(&bolt);
    EXPECT_FALSE(poison->isDurationSetted);
    EXPECT_EQ(poison->spell, nullptr);
    EXPECT_TRUE(log.Contains("poison needs a damage-over-time spell"));
}

// Ending a buff sets its multiplier to 1 and does not bring back an earlier value. The short haste
// ends at 1 s, the power at 2 s and the long haste at 3 s, and the checks come 0.1 s before the
// first end and 0.1 s after each of the three.
TEST_F(SpellEffects, TheFirstBuffToEndResetsTheMultiplier) {
    Buff shortHaste, longHaste, power;
    shortHaste.SetProjetileSpeed(3.0f);
    shortHaste.SetDuration(1.0f);
    longHaste.SetProjetileSpeed(2.0f);
    longHaste.SetDuration(3.0f);
    power.SetBonusDmg(1.5f);
    power.SetDuration(2.0f);
    hero_->projMult = 1.0f;
    hero_->dmgMult = 1.0f;
    // Each buff overwrites the multiplier as the player does, then starts its effect.
    for (Buff* buff : {&shortHaste, &longHaste, &power}) {
        if (buff->ProjetileSpeed() != 0) hero_->projMult = buff->ProjetileSpeed();
        if (buff->BonusDmg() != 0) hero_->dmgMult = buff->BonusDmg();
        object_->AddComponent<BuffEffect>()->SetBuff(buff);
    }
    world_.Run(0.9f, kStep);
    // The long haste was applied last and overwrote the 3.0 of the short one.
    EXPECT_EQ(hero_->projMult, 2.0f);
    world_.Run(0.2f, kStep);
    EXPECT_EQ(hero_->projMult, 1.0f);  // the long haste still runs
    EXPECT_EQ(hero_->dmgMult, 1.5f);   // a damage buff is untouched by a speed buff's end
    world_.Run(1.0f, kStep);
    EXPECT_EQ(hero_->dmgMult, 1.0f);
    EXPECT_EQ(object_->GetComponents<BuffEffect>().size(), 1u);
    world_.Run(1.0f, kStep);
    EXPECT_TRUE(object_->GetComponents<BuffEffect>().empty());
}

}  // namespace
