// Casting: spell lookup by gesture, the projectile a cast spawns, self-applied spells, the
// cast event, and the timing of multi-shots, rains and combos.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "spells/cast.h"
#include "spells/effects/cooldown.h"
#include "spells/falling_rotate.h"
#include "spells/projetile.h"
#include "spells/spell_upgrade.h"
#include "tests/support/spell_test_support.h"

namespace {

using namespace Arcwyn::Spells;
using Arcwyn::Characters::Cast;
using spell_tests::AddSpell;
using spell_tests::TestCharacter;

// Step length in seconds. A spawn is noticed only at the end of a step, which is why the timing
// checks allow one kFrame plus a little rounding.
constexpr float kFrame = 0.01f;

// A projectile as it was when first noticed. Time and position are copies, while the pointer is to
// the live object, which the world owns.
struct Spawned {
    float time;
    engine::Vec3 position;
    Projetile* projectile;
};

class Casting : public ::testing::Test {
protected:
    // Registers one attack, "Bolt", on gesture "V" and places the hero at (-6, -2). The tests
    // expect casts at (-6, -1), one unit above. Nothing is stepped here, so a test can still add
    // spells before it calls Start.
    Casting() {
        shot_ = spell_tests::MakeShotTemplate(world_, "Bolt Shot");
        bolt_ = AddSpell(catalogue_.spells().attackSpells, 1, "Bolt", "V", 1.0f, shot_);
        bolt_->SetDmg(7);
        engine::GameObject* hero = world_.CreateObject("Hero");
        hero->transform().SetPosition({-6, -2, 0});
        character_ = hero->AddComponent<TestCharacter>();
        cast_ = hero->AddComponent<Cast>();
        cast_->SetParent(character_);
    }
    // This also moves the clock to kFrame, which is why the timing checks subtract kFrame from
    // each spawn time. Spells have to be in the catalogue before this step.
    void Start() { world_.Step(kFrame); }  // the caster takes its spell table

    // Steps for `seconds`, noting every projectile that appears (position as spawned).
    std::vector<Spawned> Watch(float seconds) {
        std::vector<Spawned> seen;
        // Adding 0.5 rounds to the nearest frame. Without it, a quotient that lands just under 150
        // for 1.5 seconds would be cut to 149.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            world_.Step(kFrame);
            Collect(seen);
        }
        return seen;
    }
    // insert().second is true only the first time an id is seen, so a projectile in flight is
    // noted once. known_ is shared by all calls, so a later Collect adds only what has spawned
    // since.
    void Collect(std::vector<Spawned>& seen) {
        for (Projetile* p : world_.FindObjectsOfType<Projetile>())
            if (known_.insert(p->GetInstanceID()).second)
                seen.push_back({engine::Time::time(), p->transform().position(), p});
    }

    // Declared before world_, so the catalogue exists before any object is created and is
    // destroyed after the world.
    spell_tests::CatalogueScope catalogue_;
    testing_support::TestWorld world_;
    engine::GameObject* shot_;
    Attack* bolt_;
    TestCharacter* character_;
    Cast* cast_;
    std::set<int32_t> known_;
};

TEST_F(Casting, ACastSpawnsAnArmedProjectileAtTheCastPointAndStartsTheCooldown) {
    Start();
    std::vector<std::pair<std::string, std::string>> events;
    cast_->OnCast.Subscribe([&](const std::string& g, const std::string& n) { events.emplace_back(g, n); });
    bool ok = false;
    EXPECT_EQ(cast_->Casting("V", 250.0f, 1.5f, ok), bolt_);
    EXPECT_TRUE(ok);
    // Collected with no step in between, so the projectile is seen exactly as the cast left it: at
    // the cast point, with its direction still (0, 0).
    std::vector<Spawned> seen;
    Collect(seen);
    ASSERT_EQ(seen.size(), 1u);
    const Projetile& p = *seen[0].projectile;
    EXPECT_EQ(seen[0].position, (engine::Vec3{-6, -1, 0}));
    EXPECT_EQ(p.gameObject().name, "Bolt Shot(Clone)");
    EXPECT_EQ(p.Speed, 250.0f);
    EXPECT_EQ(p.ID, 1);
    EXPECT_EQ(p.spell, bolt_);
    EXPECT_EQ(p.GetCaster(), character_);
    EXPECT_EQ(p.parentInstanceID, character_->GetInstanceID());
    EXPECT_EQ(p.direction, (engine::Vec2{0, 0}));
    EXPECT_EQ(p.dmgMult, 1.5f);
    EXPECT_TRUE(cast_->IsOnCd(bolt_));
    EXPECT_EQ(events, (std::vector<std::pair<std::string, std::string>>{{"V", "Bolt"}}));
    EXPECT_TRUE(character_->received.empty());  // attacks act only through their projectile

    // Cooling down: refused, nothing spawned, no event.
    EXPECT_EQ(cast_->Casting("V", 250.0f, 1.0f, ok), nullptr);
    EXPECT_FALSE(ok);
    Collect(seen);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(events.size(), 1u);
}

// Gestures match exactly: "v" does not find the spell on "V". A miss must have no side effects at
// all, so events, projectiles and cooldown components are each checked.
TEST_F(Casting, UnknownGesturesAndCaseMismatchesCastNothing) {
    Start();
    int events = 0;
    cast_->OnCast.Subscribe([&](const std::string&, const std::string&) { ++events; });
    for (const char* gesture : {"v", "No match", "", "Circle"}) {
        // Starts true so that the check below proves the call itself cleared it.
        bool ok = true;
        EXPECT_EQ(cast_->Casting(gesture, 100, 1, ok), nullptr) << gesture;
        EXPECT_FALSE(ok);
    }
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(world_.FindObjectsOfType<Projetile>().empty());
    EXPECT_TRUE(cast_->gameObject().GetComponents<Effects::Cooldown>().empty());
}

// Heals and debuffs reach the caster at once and also spawn their projectile. The second cast
// follows in the same frame and succeeds, so one spell's cooldown does not block another.
TEST_F(Casting, SelfSpellsApplyToTheCasterAndStillFly) {
    Heal* heal = AddSpell(catalogue_.spells().healSpells, 2, "Mend", "Heart", 5.0f, shot_);
    Debuff* curse = AddSpell(catalogue_.spells().debuffSpells, 3, "Pact", "Cross", 5.0f, shot_);
    // The same gesture later in catalogue order never wins.
    AddSpell(catalogue_.spells().dotSpells, 4, "Late Venom", "Heart", 1.0f, shot_);
    Start();
    bool ok = false;
    EXPECT_EQ(cast_->Casting("Heart", 100, 1, ok), heal);
    EXPECT_EQ(cast_->Casting("Cross", 100, 1, ok), curse);
    ASSERT_EQ(character_->received.size(), 2u);
    EXPECT_EQ(character_->received[0].spell, heal);
    EXPECT_EQ(character_->received[1].spell, curse);
    EXPECT_EQ(world_.FindObjectsOfType<Projetile>().size(), 2u);
}

// This heal has no projectile template, so its icon is spawned in its place. The icon carries no
// projectile to arm, which is logged, yet the cast still counts as successful.
TEST_F(Casting, AHealWithoutAPrefabSpawnsItsIcon) {
    engine::GameObject* icon = world_.CreateTemplate("Mend Icon");
    Heal* heal = AddSpell(catalogue_.spells().healSpells, 2, "Mend", "Heart", 5.0f);
    heal->SetIcon(icon);
    Start();
    bool ok = false;
    engine::LogCapture log;
    cast_->Casting("Heart", 100, 1, ok);
    EXPECT_TRUE(ok);
    EXPECT_NE(world_.Find("Mend Icon(Clone)"), nullptr);
    EXPECT_TRUE(log.Contains("spell template without a projectile: Mend"));
}

// The first shot waits 0.31 s and the others follow at 0.21 s: 0.31, 0.52, 0.73. They fly at a
// fixed speed of 100 with their direction already set, and have DisableEventCall on, unlike an
// ordinary cast.
TEST_F(Casting, MultiShotFiresAt031Then021Apart) {
    Start();
    SpellUpgrade split;
    split.spellID = 1;
    split.isMultiShot = true;
    split.multiShotCount = 3;
    cast_->CastMulti(&split);
    const std::vector<Spawned> shots = Watch(1.5f);
    ASSERT_EQ(shots.size(), 3u);
    // Start has already used one step, so the delays are measured from there.
    const float start = kFrame;
    const float expected[] = {0.31f, 0.52f, 0.73f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(shots[i].time - start, expected[i], kFrame + 1e-4) << i;
        EXPECT_EQ(shots[i].position, (engine::Vec3{-6, -1, 0}));
        EXPECT_EQ(shots[i].projectile->Speed, 100.0f);
        EXPECT_EQ(shots[i].projectile->direction, (engine::Vec2{1, 0}));
        EXPECT_TRUE(shots[i].projectile->DisableEventCall);
    }
    EXPECT_FALSE(cast_->IsOnCd(bolt_));  // extra shots start no cooldown
}

// A count of zero fires nothing, and an unknown spell id is logged and dropped. One second of
// watching is well past the 0.31 s first delay, so a wrongly fired shot would be seen.
TEST_F(Casting, MultiShotOfNothingWaitsAndEnds) {
    Start();
    SpellUpgrade none;
    none.spellID = 1;
    none.multiShotCount = 0;
    cast_->CastMulti(&none);
    SpellUpgrade missing;
    missing.spellID = 42;
    missing.multiShotCount = 2;
    engine::LogCapture log;
    cast_->CastMulti(&missing);
    EXPECT_TRUE(Watch(1.0f).empty());
    EXPECT_TRUE(log.Contains("multi-shot upgrade names no spell: 42"));
}

TEST_F(Casting, RainDropsARowFromAboveAtItsPace) {
    // A child turned by -90 degrees about z has its right-hand axis pointing down. The drops below
    // are checked for right.y of -1, which shows that the rotation was applied to each clone.
    engine::GameObject* tilt = engine::World::AddTemplateChild(*shot_, "Tilt");
    tilt->AddComponent<FallingRotate>()->rotation = {0, 0, -90};
    Start();
    SpellUpgrade rain;
    rain.spellID = 1;
    rain.rainWaves = 2;
    rain.rainDens = 3;
    cast_->CastRain(&rain);
    // Two waves of three make six drops. The last is due at 0.031 + 5 * 0.531 = 2.686 s, so four
    // seconds also leave time to catch one too many.
    const std::vector<Spawned> drops = Watch(4.0f);
    ASSERT_EQ(drops.size(), 6u);
    // With the hero at x = -6, the columns stand 1, 3 and 5 units to the right, and the second
    // wave repeats them. The height 6 is 8 above the hero. The pace stays 0.531 s between waves as
    // well.
    const float xs[] = {-5, -3, -1, -5, -3, -1};
    for (size_t i = 0; i < drops.size(); ++i) {
        EXPECT_EQ(drops[i].position, (engine::Vec3{xs[i], 6, 0})) << i;
        EXPECT_NEAR(drops[i].time - kFrame, 0.031f + 0.531f * static_cast<float>(i), kFrame + 1e-4) << i;
        EXPECT_EQ(drops[i].projectile->direction, (engine::Vec2{0, -1}));
        EXPECT_TRUE(drops[i].projectile->DisableEventCall);
        const engine::Vec3 right = drops[i].projectile->gameObject().transform().Find("Tilt")->right();
        EXPECT_NEAR(right.y, -1.0f, 1e-4);
    }
}

// Each list entry takes one second, starting with a wait, so ids 1, 2, 77, 1 give shots at 1, 2
// and 4 s.
TEST_F(Casting, ComboCastsItsListOneSecondApart) {
    Attack* second = AddSpell(catalogue_.spells().attackSpells, 2, "Shard", "Caret", 1.0f, shot_);
    Start();
    Combos::Combo combo;
    combo.SetComboName("Pair");
    combo.SetCastList({1, 2, 77, 1});
    engine::LogCapture log;
    cast_->ComboCasting(&combo);
    const std::vector<Spawned> shots = Watch(5.0f);
    ASSERT_EQ(shots.size(), 3u);
    const float expected[] = {1.0f, 2.0f, 4.0f};  // the missing id 77 still takes its second
    const BaseSpells* spells[] = {bolt_, second, bolt_};
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_NEAR(shots[i].time - kFrame, expected[i], kFrame + 1e-4) << i;
        EXPECT_EQ(shots[i].projectile->spell, spells[i]);
        EXPECT_EQ(shots[i].projectile->Speed, 100.0f);
        // Left unset, so taken from the unrotated spawn's right-hand axis in flight.
        EXPECT_EQ(shots[i].projectile->direction, (engine::Vec2{1, 0}));
        // Combo shots leave DisableEventCall off, in contrast to multi-shot and rain, but like
        // those they start no cooldown.
        EXPECT_FALSE(shots[i].projectile->DisableEventCall);
    }
    EXPECT_TRUE(log.Contains("combo Pair names no spell: 77"));
    EXPECT_FALSE(cast_->IsOnCd(bolt_));
}

// The spell is looked up and returned for any known gesture, but only the heal has an effect,
// applied straight to the character. The attack is returned without a projectile, and even the
// heal starts no cooldown.
TEST_F(Casting, CastingOnNetworkAppliesOnlyHeals) {
    Heal* heal = AddSpell(catalogue_.spells().healSpells, 2, "Mend", "Heart", 5.0f, shot_);
    Start();
    engine::LogCapture log;
    EXPECT_EQ(cast_->CastingOnNetwork("Heart"), heal);
    EXPECT_EQ(cast_->CastingOnNetwork("V"), bolt_);
    EXPECT_EQ(cast_->CastingOnNetwork("nothing"), nullptr);
    EXPECT_TRUE(log.Contains("castingonnetwork: Mend"));
    ASSERT_EQ(character_->received.size(), 1u);
    EXPECT_EQ(character_->received[0].spell, heal);
    EXPECT_TRUE(world_.FindObjectsOfType<Projetile>().empty());
    EXPECT_FALSE(cast_->IsOnCd(heal));
}

}  // namespace
