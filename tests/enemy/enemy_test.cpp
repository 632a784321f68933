/*
 * Drives enemies through a simulated world and checks how they approach, attack, take damage and
 * die. Each test copies enemies from one template, steps the world in fixed frames and reads back
 * positions, health, score, animator triggers, log lines or sound cues. An enemy needs a frame
 * after spawning before its weakness can be used, so tests that hit one step the world first.
 * Expected times and damage are worked out by hand from the speeds, the 64 frames per second and
 * the weakness factors of 3 and 0.5.
 */
#include "characters/enemy/enemy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "characters/player.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/audio.h"
#include "engine/render/animator.h"
#include "modes/survival_motor.h"
#include "spells/base_spells.h"
#include "spells/effects/poison_effect.h"
#include "spells/spell_upgrade.h"
#include "tests/support/test_support.h"

namespace {

using Arcwyn::Characters::Player;
using Arcwyn::Characters::Enemy::Enemy;
using Arcwyn::Spells::DamageTypes;

// Binary-exact frames, so that timer due times land on frame boundaries.
constexpr float kFrame = 1.0f / 64.0f;

// The names given here label the icon templates in SetUp and are compared with the spawned icon
// later, so both sides stay in step. The final return covers a value outside the listed cases.
const char* IconName(DamageTypes type) {
    switch (type) {
        case DamageTypes::Physical: return "PhysicalIcon";
        case DamageTypes::Fire: return "FireIcon";
        case DamageTypes::Ice: return "IceIcon";
        case DamageTypes::Cold: return "ColdIcon";
        case DamageTypes::Poison: return "PoisonIcon";
    }
    return "";
}

// Gives a type that is sure to differ from the argument: Fire maps to Ice and everything else to
// Fire. Tests read the weakness from the enemy instead of assuming one, so they need a
// non-matching type for whatever it turns out to be.
DamageTypes OtherThan(DamageTypes type) {
    return type == DamageTypes::Fire ? DamageTypes::Ice : DamageTypes::Fire;
}

// Holds a player, an enemy template with one icon per damage type, and the spells and upgrades a
// test makes. The two vectors own those objects, so the raw pointers passed to enemies stay valid
// until the test ends.
class EnemyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetLogToStderr(false);
        // Components made inside Build get their creation hook only after the block, so the
        // template's icon fields are filled in before any hook can look at them.
        world.Build([&] {
            engine::GameObject* playerObj = world.CreateObject("Player(Clone)");
            player = playerObj->AddComponent<Player>();
            enemyTemplate = world.CreateTemplate("Goblin");
            enemyTemplate->AddComponent<engine::Animator>();
            auto* e = enemyTemplate->AddComponent<Enemy>();
            e->physicalWeakness = world.CreateTemplate(IconName(DamageTypes::Physical));
            e->fireWeakness = world.CreateTemplate(IconName(DamageTypes::Fire));
            e->iceWeakness = world.CreateTemplate(IconName(DamageTypes::Ice));
            e->coldWeakness = world.CreateTemplate(IconName(DamageTypes::Cold));
            e->poisonWeakness = world.CreateTemplate(IconName(DamageTypes::Poison));
        });
        // One frame lets the player start before a test spawns its first enemy.
        world.Frames(1, kFrame);
    }

    // A spawner's work: copy, then health, boss flag and level before the enemy starts.
    Enemy* Spawn(float x, int level, float hp = 100, bool boss = false) {
        engine::GameObject* obj = world.Instantiate(*enemyTemplate, {x, 0, 0}, engine::Quat::Identity());
        Enemy* enemy = obj->GetComponent<Enemy>();
        enemy->SetHp(hp);
        enemy->Boss = boss;
        enemy->SetLevel(level);
        return enemy;
    }

    // Runs at least one frame, so a fresh enemy has started before its state is read. There is no
    // time limit: call it only for an enemy that has a level and can reach the player, or the loop
    // does not end.
    void WaitUntilStopped(const Enemy* enemy) {
        do world.Frames(1, kFrame);
        while (!enemy->isStopped());
    }

    // Builds a spell of the wanted class and keeps it in the fixture. The raw pointer is taken
    // before the move, because the unique_ptr is empty afterwards.
    template <class Spell>
    Spell* MakeSpell(int id, DamageTypes type, float dmg) {
        auto spell = std::make_unique<Spell>();
        spell->SetID(id);
        spell->SetDmgType(type);
        spell->SetDmg(dmg);
        Spell* raw = spell.get();
        spells.push_back(std::move(spell));
        return raw;
    }

    // Sets only the spell it belongs to and the flat bonus; a test that wants a damage-type bonus
    // fills in those fields itself.
    SpellUpgrade* MakeUpgrade(int spellId, float value) {
        auto upgrade = std::make_unique<SpellUpgrade>();
        upgrade->spellID = spellId;
        upgrade->value = value;
        SpellUpgrade* raw = upgrade.get();
        upgrades.push_back(std::move(upgrade));
        return raw;
    }

    testing_support::TestWorld world;
    Player* player = nullptr;
    engine::GameObject* enemyTemplate = nullptr;
    std::vector<std::unique_ptr<Arcwyn::Spells::BaseSpells>> spells;
    std::vector<std::unique_ptr<SpellUpgrade>> upgrades;
};

// The levels sit on both sides of each change in speed: 4 and 5, then 9 and 10. Starting at x =
// 100 keeps the enemy far from the player, since even the fastest covers less than 3 units in the
// 3.5 s of a case.
TEST_F(EnemyTest, SpeedsByLevelWalkingThenRunning) {
    const struct {
        int level;
        float walk;
        float run;
    } cases[] = {{1, 0.5f, 0.65f},  {3, 0.5f, 0.65f},  {4, 0.5f, 0.65f},   {5, 0.65f, 0.75f},
                 {9, 0.65f, 0.75f}, {10, 0.75f, 0.85f}, {12, 0.75f, 0.85f}};
    for (const auto& c : cases) {
        Enemy* enemy = Spawn(100, c.level);
        EXPECT_FLOAT_EQ(enemy->WalkSpeed(), c.walk) << c.level;
        EXPECT_FLOAT_EQ(enemy->RunSpeed(), c.run) << c.level;
        // The first half second lets the walk begin. Distance is then measured from 0.5 to 1.5 s
        // for walking and from 2.5 to 3.5 s for running, and the second between them absorbs the
        // change of pace. Over exactly one second the distance equals the speed, and earlier minus
        // later is positive because x falls.
        world.Run(0.5f, kFrame);
        const float atHalf = enemy->transform().position().x;
        world.Run(1.0f, kFrame);
        EXPECT_NEAR(atHalf - enemy->transform().position().x, c.walk, 1e-3f) << "walking, level " << c.level;
        world.Run(1.0f, kFrame);
        const float running = enemy->transform().position().x;
        world.Run(1.0f, kFrame);
        EXPECT_NEAR(running - enemy->transform().position().x, c.run, 1e-3f) << "running, level " << c.level;
        EXPECT_LT(enemy->transform().localScale().x, 0.0f);  // faces left
        auto* animator = enemy->gameObject().GetComponent<engine::Animator>();
        EXPECT_TRUE(animator->IsTriggerSet("run"));
        // Removing the enemy and stepping a frame clears it away before the next case spawns its
        // own.
        world.Destroy(&enemy->gameObject());
        world.Frames(1, kFrame);
    }
}

TEST_F(EnemyTest, LevelNeverSetStandsStill) {
    // Instantiates directly because Spawn would set a level. Three seconds are enough for a level
    // 1 enemy to cover more than a unit, so an unchanged x is a real result.
    engine::GameObject* obj = world.Instantiate(*enemyTemplate, {5, 0, 0}, engine::Quat::Identity());
    world.Run(3.0f, kFrame);
    EXPECT_FLOAT_EQ(obj->transform().position().x, 5.0f);
}

TEST_F(EnemyTest, StopsNextToThePlayerAndHitsAfterOneSecondThenEveryTwo) {
    Enemy* enemy = Spawn(1.5f, 3);
    auto* animator = enemy->gameObject().GetComponent<engine::Animator>();
    engine::LogCapture log;
    WaitUntilStopped(enemy);
    const float stoppedAt = engine::Time::time();
    const float gap = std::fabs(enemy->transform().position().x - player->transform().position().x);
    EXPECT_LT(gap, 1.0f);
    // A walking step is 0.5 / 64, about 0.008 units. Stopping on the first frame with a gap below
    // 1.0 therefore leaves more than 0.992, and the extra 1e-4 allows for rounding.
    EXPECT_GT(gap, 1.0f - 0.5f * kFrame - 1e-4f);  // just under 1.0
    EXPECT_TRUE(animator->IsTriggerSet("idle_1"));
    EXPECT_FALSE(animator->IsTriggerSet("walk"));

    // Times count from the stop, not from the spawn. The small margin keeps float rounding from
    // adding one frame too many.
    const auto runUntil = [&](float t) {
        while (engine::Time::time() < stoppedAt + t - 1e-4f) world.Frames(1, kFrame);
    };
    // Checking one frame before each due time and again at it pins the hit to a single frame. Hits
    // of 5 land at 1, 3, 5 and 7 s, so health goes 100, 95, 90 and is 80 at the end.
    runUntil(1.0f - kFrame);
    EXPECT_FLOAT_EQ(player->hp, 100.0f);
    runUntil(1.0f);
    EXPECT_FLOAT_EQ(player->hp, 95.0f);
    runUntil(3.0f - kFrame);
    EXPECT_FLOAT_EQ(player->hp, 95.0f);
    runUntil(3.0f);
    EXPECT_FLOAT_EQ(player->hp, 90.0f);
    const float x = enemy->transform().position().x;
    runUntil(7.0f);
    EXPECT_FLOAT_EQ(player->hp, 80.0f);
    // Each swing logs its animation number: swings at 0.5, 2.5, 4.5 and 6.5 s.
    EXPECT_EQ(log.Count("1") + log.Count("2"), 4u);
    EXPECT_FLOAT_EQ(enemy->transform().position().x, x);  // never moves again
}

TEST_F(EnemyTest, TalentPauseFreezesWalkingButNotAttacks) {
    SurvivalMotor* motor = nullptr;
    world.Build([&] { motor = world.CreateObject("Survival")->AddComponent<SurvivalMotor>(); });
    // The attacker has just 0.2 units to walk before it is in range, while the walker at 20 stays
    // out of reach throughout.
    Enemy* attacker = Spawn(1.2f, 3);
    Enemy* walker = Spawn(20, 3);
    WaitUntilStopped(attacker);
    motor->SetAIPause(true);
    const float walkerX = walker->transform().position().x;
    // The span covers the hits at 1 s and 3 s but ends before the one at 5 s, so 100 - 2 x 5 = 90.
    world.Run(4.5f, kFrame);
    EXPECT_FLOAT_EQ(walker->transform().position().x, walkerX);
    EXPECT_FLOAT_EQ(player->hp, 90.0f);  // hits at 1 s and 3 s after stopping

    motor->SetAIPause(false);
    world.Run(1.0f, kFrame);
    // A second of walking at 0.5 covers about half a unit; asking for 0.4 leaves room for a late
    // first step.
    EXPECT_LT(walker->transform().position().x, walkerX - 0.4f);
}

TEST_F(EnemyTest, WeaknessIconAndStartedEvent) {
    int raised = 0;
    Enemy* seen = nullptr;
    Enemy* enemy = Spawn(50, 1);
    // Subscribing after Spawn is early enough, because the enemy starts in a later frame.
    enemy->OnStarted.Subscribe([&](Enemy& e) {
        ++raised;
        seen = &e;
        EXPECT_EQ(e.transform().childCount(), 1);  // the icon is in place before the event
    });
    world.Run(0.5f, kFrame);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(seen, enemy);
    ASSERT_EQ(enemy->transform().childCount(), 1);
    // A copy made from a template carries the template's name with "(Clone)" added, so the name
    // tells which icon was chosen.
    EXPECT_EQ(enemy->transform().GetChild(0)->gameObject().name,
              std::string(IconName(enemy->GetWeakness())) + "(Clone)");
}

TEST_F(EnemyTest, WeaknessTriplesAndOtherTypesHalve) {
    Enemy* enemy = Spawn(50, 1);
    world.Frames(1, kFrame);
    const DamageTypes weak = enemy->GetWeakness();
    auto* matching = MakeSpell<Arcwyn::Spells::Attack>(1, weak, 10);
    auto* other = MakeSpell<Arcwyn::Spells::Attack>(2, OtherThan(weak), 10);

    engine::LogCapture log;
    // The matching hit takes 10 x 3 = 30 from 100, and the other takes 10 x 0.5 = 5 from 70.
    enemy->TakeSpell(matching, {});
    EXPECT_FLOAT_EQ(enemy->Hp(), 70.0f);
    EXPECT_TRUE(log.Contains("TakeSpell Enemy"));
    EXPECT_TRUE(log.Contains("Hp was: 100"));
    enemy->TakeSpell(other, {});
    EXPECT_FLOAT_EQ(enemy->Hp(), 65.0f);
    EXPECT_TRUE(log.Contains("Hp was: 70"));

    // A null spell is accepted: the call is still logged, which makes the third entry, but health
    // stays as it was.
    enemy->TakeSpell(nullptr, {});
    EXPECT_FLOAT_EQ(enemy->Hp(), 65.0f);
    EXPECT_EQ(log.Count("TakeSpell Enemy"), 3u);
}

TEST_F(EnemyTest, HitsSoundOfTheirTypeTheWeaknessStruckHarderAndDeathOnce) {
    struct Heard {
        std::string name;
        float gain;
    };
    std::vector<Heard> heard;
    engine::Audio::SetCueListener([&](std::string_view, std::string_view name, float gain) { heard.push_back({std::string(name), gain}); });
    // The damage type is used as an index here, so the order has to follow the values of
    // DamageTypes.
    const char* const typeNames[] = {"physical", "fire", "ice", "cold", "poison"};
    Enemy* enemy = Spawn(50, 1, 40);
    world.Frames(1, kFrame);
    const DamageTypes weak = enemy->GetWeakness();
    const std::string weakHit = std::string("hit_") + typeNames[static_cast<int>(weak)];
    const std::string otherHit = std::string("hit_") + typeNames[static_cast<int>(OtherThan(weak))];
    // With 40 health, the resisted hit takes 5 and leaves 35, so the enemy is alive for the next
    // one.
    enemy->TakeSpell(MakeSpell<Arcwyn::Spells::Attack>(1, OtherThan(weak), 10), {});
    enemy->TakeSpell(MakeSpell<Arcwyn::Spells::Attack>(2, weak, 20), {});  // 60 damage: the end
    enemy->TakeSpell(MakeSpell<Arcwyn::Spells::Attack>(3, weak, 20), {});  // on the dead: silent
    Enemy* boss = Spawn(50, 1, 1, true);
    world.Frames(1, kFrame);
    // Plain damage carries no spell type, so the boss contributes its death cue and no hit cue.
    boss->TakeDamage(5);
    // The listener captures a local vector by reference and has to be removed before that vector
    // goes away.
    engine::Audio::SetCueListener(nullptr);

    // Each spell hit gives two cues, the impact of its type and then the verdict, so the impacts
    // are entries 0 and 2.
    const std::vector<std::string> expected = {otherHit, "hit_resisted", weakHit, "hit_weak", "enemy_death", "boss_death"};
    ASSERT_EQ(heard.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(heard[i].name, expected[i]) << i;
    EXPECT_GT(heard[2].gain, heard[0].gain);  // the impact itself is louder on the weakness
}

TEST_F(EnemyTest, UpgradesAddToTheSpellBeforeTheFactor) {
    Enemy* enemy = Spawn(50, 1);
    world.Frames(1, kFrame);
    const DamageTypes weak = enemy->GetWeakness();
    auto* spell = MakeSpell<Arcwyn::Spells::Attack>(7, weak, 10);
    // An upgrade counts only when its spell ID matches. A typed bonus adds its extra value on top
    // of the flat one, and only if the damage type matches too. So "plain" gives 2, "typed" gives
    // 2 + 4, and the 50 and the 40 must not show up.
    SpellUpgrade* plain = MakeUpgrade(7, 2);
    SpellUpgrade* typed = MakeUpgrade(7, 2);
    typed->isDamageTypeBonus = true;
    typed->damageType = weak;
    typed->damageTypeValue = 4;
    SpellUpgrade* otherSpell = MakeUpgrade(8, 50);
    SpellUpgrade* wrongType = MakeUpgrade(7, 0);
    wrongType->isDamageTypeBonus = true;
    wrongType->damageType = OtherThan(weak);
    wrongType->damageTypeValue = 40;

    enemy->TakeSpell(spell, {plain, typed, otherSpell, wrongType});
    EXPECT_FLOAT_EQ(enemy->Hp(), 100.0f - 54.0f);  // (10 + 2 + 2 + 4) x 3

    // A held copy counts every time; against another type the sum is halved.
    auto* offType = MakeSpell<Arcwyn::Spells::Attack>(9, OtherThan(weak), 10);
    SpellUpgrade* repeat = MakeUpgrade(9, 3);
    enemy->SetHp(100);
    enemy->TakeSpell(offType, {repeat, repeat});
    EXPECT_FLOAT_EQ(enemy->Hp(), 100.0f - 8.0f);  // (10 + 3 + 3) x 0.5
}

TEST_F(EnemyTest, CastersDamageBuffScalesTheHit) {
    Enemy* enemy = Spawn(50, 1);
    world.Frames(1, kFrame);
    auto* spell = MakeSpell<Arcwyn::Spells::Attack>(1, enemy->GetWeakness(), 10);
    // The caster's factor multiplies the weakness result: 10 x 3 x 2 = 60, leaving 40.
    enemy->ReceiveSpell(spell, {}, 2.0f);
    EXPECT_FLOAT_EQ(enemy->Hp(), 40.0f);
}

TEST_F(EnemyTest, DotHitsAtOnceAndStartsPoison) {
    Enemy* enemy = Spawn(50, 1);
    world.Frames(1, kFrame);
    auto* dot = MakeSpell<Arcwyn::Spells::Dot>(3, OtherThan(enemy->GetWeakness()), 4);
    dot->SetSec(2.5f);
    enemy->TakeSpell(dot, {});
    // The direct hit is halved for the wrong type, 4 x 0.5 = 2. The later ticks take the full 4
    // each, which gives 98 - 12 = 86.
    EXPECT_FLOAT_EQ(enemy->Hp(), 98.0f);
    auto* poison = enemy->gameObject().GetComponent<Arcwyn::Spells::Effects::PoisonEffect>();
    ASSERT_NE(poison, nullptr);
    EXPECT_EQ(poison->parent.get(), enemy);
    EXPECT_EQ(poison->spell, dot);
    world.Run(3.0f, kFrame);
    EXPECT_FLOAT_EQ(enemy->Hp(), 98.0f - 3 * 4.0f);  // ticks at 0, 1 and 2 s, no factor
}

TEST_F(EnemyTest, ScoreByKindGivenOnceAndRemovalAfterOneSecond) {
    const struct {
        bool boss;
        bool training;
        int points;
    } cases[] = {{true, false, 12}, {false, false, 7}, {false, true, 0}};
    for (const auto& c : cases) {
        const int before = player->score;
        // Health 10 against damage 15 means one hit kills, and level 7 is the same in each case,
        // so the points differ only by boss and training flags.
        Enemy* enemy = Spawn(50, 7, 10, c.boss);
        enemy->SetIsTraining(c.training);
        world.Frames(1, kFrame);
        enemy->TakeDamage(15);
        EXPECT_TRUE(enemy->IsDead());
        world.Run(0.5f, kFrame);
        // The dead enemy is still in the world, so this hit must not award the points a second
        // time.
        enemy->TakeDamage(15);  // another hit in the last second
        EXPECT_EQ(player->score - before, c.points);
        auto* animator = enemy->gameObject().GetComponent<engine::Animator>();
        EXPECT_TRUE(animator->IsTriggerSet("death"));
        const engine::Ref<Enemy> alive(enemy);
        // The Ref reads empty once its enemy is destroyed. These runs check it at 0.9 s and 1.1 s
        // after death, on either side of the one-second delay.
        world.Run(0.4f, kFrame);
        EXPECT_TRUE(alive);
        world.Run(0.2f, kFrame);
        EXPECT_FALSE(alive);
    }
}

TEST_F(EnemyTest, DeathStopsTheAttack) {
    Enemy* enemy = Spawn(1.2f, 3);
    WaitUntilStopped(enemy);
    world.Run(1.2f, kFrame);
    EXPECT_FLOAT_EQ(player->hp, 95.0f);
    world.Run(0.6f, kFrame);  // the next attack has started, its damage is pending
    enemy->TakeDamage(1000);
    // The next hit was due 3 s after stopping and falls inside this span; had the attack gone on,
    // health would be 90 or less.
    world.Run(3.0f, kFrame);
    EXPECT_FLOAT_EQ(player->hp, 95.0f);
}

}  // namespace
