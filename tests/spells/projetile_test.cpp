// Projectiles in flight: the push, whom they hit and whom they never hit, radius hits,
// piercing, hit events with their chance, effects and the lifetime.
#include <gtest/gtest.h>

#include "characters/player.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "spells/cast.h"
#include "spells/projetile.h"
#include "spells/spell_upgrade.h"
#include "tests/support/spell_test_support.h"

namespace {

using namespace Arcwyn::Spells;
using spell_tests::MakeTarget;
using spell_tests::TestCharacter;

constexpr float kFrame = 0.02f;

// Provides a shot template, a spell with id 5 and a caster at the origin. Upgrades made with spell
// id 5 therefore concern the shots fired here, and other ids do not.
class Projectiles : public ::testing::Test {
protected:
    Projectiles() {
        shot_ = spell_tests::MakeShotTemplate(world_, "Shot");
        spell_.SetID(5);
        spell_.SetDmg(7);
        caster_ = MakeTarget(world_, "Caster", {0, 0, 0}, 0);
    }
    // Copies the template and fills in what a caster would hand over. No frame runs in between, so
    // a test can still change the returned shot before it moves. The pointer is not to be used
    // once the shot may have ended; tests that look later hold a Ref.
    Projetile* Fire(engine::Vec3 at = {0, 0, 0}, float speed = 400.0f, engine::Quat rotation = {}) {
        engine::GameObject* copy = world_.Instantiate(*shot_, at, rotation);
        auto* p = copy->GetComponent<Projetile>();
        p->Speed = speed;
        p->ID = spell_.ID();
        p->spell = &spell_;
        p->caster = caster_;
        p->parentInstanceID = caster_->GetInstanceID();
        return p;
    }
    // Keeps the record in the given vector and returns a plain pointer. The pointer stays valid
    // when the vector grows, since only the unique_ptr moves and not the record. The record must
    // live as long as a caster's list names it.
    static SpellUpgrade* Upgrade(std::vector<std::unique_ptr<SpellUpgrade>>& keep, int32_t spellID) {
        keep.push_back(std::make_unique<SpellUpgrade>());
        keep.back()->spellID = spellID;
        return keep.back().get();
    }

    testing_support::TestWorld world_;
    engine::GameObject* shot_;
    Attack spell_;
    TestCharacter* caster_;
    std::vector<std::unique_ptr<SpellUpgrade>> upgrades_;
};

TEST_F(Projectiles, APushAccumulatesAlongTheRightHandAxis) {
    // A turn of 90 degrees about z takes the shot's x axis to y, so the push must follow the
    // rotation and not the world's x axis.
    Projetile* up = Fire({0, 0, 0}, 100.0f, engine::Quat::Euler(0, 0, 90));
    engine::Ref<Projetile> ref(up);
    world_.Run(1.0f, kFrame);
    ASSERT_TRUE(ref);
    EXPECT_NEAR(ref->direction.x, 0.0f, 1e-5);
    EXPECT_NEAR(ref->direction.y, 1.0f, 1e-5);
    // 100 x 0.02 = 2 force units on a 0.2 body: 10 units/s^2 for one second.
    const engine::Vec2 v = ref->gameObject().GetComponent<engine::Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-3);
    // One step more or less changes the speed by 10 x 0.02 = 0.2, which the tolerance of 0.3
    // allows for.
    EXPECT_NEAR(v.y, 10.0f, 0.3f);
}

// Both shots start on top of the caster and of each other, so overlaps are certain. Neither shot
// may end and the caster may receive nothing.
TEST_F(Projectiles, TheCasterAndOtherProjectilesAreNeverHit) {
    Fire();            // spawned inside its caster
    Fire({0.1f, 0, 0});  // overlapping the first
    world_.Run(0.5f, kFrame);
    EXPECT_TRUE(caster_->received.empty());
    EXPECT_EQ(world_.FindObjectsOfType<Projetile>().size(), 2u);
}

// The shot passes on the caster's list unfiltered, including the upgrade for spell 8, so whoever
// receives the hit has to pick out the entries that match the spell.
TEST_F(Projectiles, AHitHandsOverTheSpellUpgradesAndMultiplierThenEnds) {
    TestCharacter* enemy = MakeTarget(world_, "Enemy", {3, 0, 0});
    caster_->AddToUpgradesList(Upgrade(upgrades_, 5));
    caster_->AddToUpgradesList(Upgrade(upgrades_, 8));
    Projetile* p = Fire();
    p->dmgMult = 1.5f;
    // Taken before the run, because the hit destroys the object and p then points at nothing. The
    // Ref turns false instead.
    const engine::Ref<engine::GameObject> object(&p->gameObject());
    world_.Run(2.0f, kFrame);
    ASSERT_EQ(enemy->received.size(), 1u);
    EXPECT_EQ(enemy->received[0].spell, &spell_);
    EXPECT_EQ(enemy->received[0].upgradeCount, 2u);  // the caster's whole list goes along
    EXPECT_EQ(enemy->received[0].dmgMult, 1.5f);
    EXPECT_EQ(enemy->IncomingDmgMult(), 1.0f);  // only during the hand-over
    EXPECT_FALSE(object);
}

// Fire() still sets the shot's ID to 5, and with no spell pointer that id is looked up in the
// catalogue on a hit. The wall stands between caster and enemy but is no character, so it neither
// takes the hit nor ends the shot.
TEST_F(Projectiles, AMissingSpellIsFoundByIdAndNonCharactersAreIgnored) {
    spell_tests::CatalogueScope catalogue;
    Attack* listed = spell_tests::AddSpell(catalogue.spells().attackSpells, 5, "Listed", "V", 1);
    engine::GameObject* wall = world_.CreateObject("Wall");
    wall->transform().SetPosition({1.5f, 0, 0});
    wall->AddComponent<engine::BoxCollider2D>()->size = {0.2f, 3};
    TestCharacter* enemy = MakeTarget(world_, "Enemy", {3, 0, 0});
    Projetile* p = Fire();
    p->spell = nullptr;
    world_.Run(2.0f, kFrame);
    ASSERT_EQ(enemy->received.size(), 1u);
    EXPECT_EQ(enemy->received[0].spell, listed);
}

TEST_F(Projectiles, PiercingFliesOnThroughEveryTarget) {
    TestCharacter* first = MakeTarget(world_, "First", {2, 0, 0});
    TestCharacter* second = MakeTarget(world_, "Second", {4, 0, 0});
    Upgrade(upgrades_, 5)->isPiercing = true;
    // Hands the caster the record that was marked as piercing just above; piercing is read from
    // the caster's upgrades and is no setting of the shot.
    caster_->AddToUpgradesList(upgrades_.back().get());
    Projetile* p = Fire();
    const engine::Ref<engine::GameObject> object(&p->gameObject());
    world_.Run(2.0f, kFrame);
    EXPECT_EQ(first->received.size(), 1u);
    EXPECT_EQ(second->received.size(), 1u);
    EXPECT_TRUE(object);
    // Brings the total to 10.2 s, by which time the lifetime must have run out. After the first 2
    // s the shot still has to exist.
    world_.Run(8.2f, kFrame);
    EXPECT_FALSE(object);  // the lifetime ends it all the same
}

TEST_F(Projectiles, WithoutPiercingOnlyTheFirstTargetIsHit) {
    TestCharacter* first = MakeTarget(world_, "First", {2, 0, 0});
    TestCharacter* second = MakeTarget(world_, "Second", {4, 0, 0});
    // The shot carries id 5, so a piercing upgrade for spell 6 must leave it an ordinary shot that
    // ends on its first hit.
    Upgrade(upgrades_, 6)->isPiercing = true;  // for another spell
    caster_->AddToUpgradesList(upgrades_.back().get());
    Fire();
    world_.Run(2.0f, kFrame);
    EXPECT_EQ(first->received.size(), 1u);
    EXPECT_TRUE(second->received.empty());
}

TEST_F(Projectiles, AProjectileEndingOnAHitStrikesNobodyElseInTheSameStep) {
    // Two enemies on one spot are entered in the same physics step.
    TestCharacter* first = MakeTarget(world_, "First", {3, 0, 0});
    TestCharacter* second = MakeTarget(world_, "Second", {3, 0, 0});
    Fire();
    world_.Run(2.0f, kFrame);
    // The sum is checked because it does not matter which of the two is struck first, only that
    // the other one gets nothing.
    EXPECT_EQ(first->received.size() + second->received.size(), 1u);
}

// The bonuses add up: 1.2 + 0.8 gives a circle of 2.0. The small collider of "Big" begins 1.5 -
// 0.2 = 1.3 above the line of flight, beyond either bonus alone but inside the sum. The far target
// at height 3 stays out.
TEST_F(Projectiles, RadiusHitsStrikeEveryEnemyColliderInTheCircle) {
    for (float r : {1.2f, 0.8f}) {
        Upgrade(upgrades_, 5)->isRadiusBonus = true;
        upgrades_.back()->radiusBonus = r;
        caster_->AddToUpgradesList(upgrades_.back().get());
    }
    TestCharacter* struck = MakeTarget(world_, "Struck", {3, 0, 0}, 10, 0.3f);
    TestCharacter* twoColliders = MakeTarget(world_, "Big", {3, 1.5f, 0}, 10, 0.3f);
    // The circle counts colliders and not characters, so a character with two of them is struck
    // twice.
    twoColliders->gameObject().AddComponent<engine::CircleCollider2D>()->radius = 0.2f;
    TestCharacter* outside = MakeTarget(world_, "Far", {3, 3.0f, 0}, 10, 0.3f);
    // This one and the next lie within the circle, so it is their layers, 0 and 2, that spare
    // them, where the struck targets are on layer 10.
    TestCharacter* friendLayer = MakeTarget(world_, "Bystander", {3, -1.5f, 0}, 0, 0.3f);
    TestCharacter* ignored = MakeTarget(world_, "Ghost", {3, -1.0f, 0}, 2, 0.3f);
    Fire();
    world_.Run(2.0f, kFrame);
    EXPECT_EQ(struck->received.size(), 1u);
    EXPECT_EQ(twoColliders->received.size(), 2u);
    EXPECT_TRUE(outside->received.empty());
    EXPECT_TRUE(friendLayer->received.empty());
    EXPECT_TRUE(ignored->received.empty());
}

// Touching the neutral character sets off the circle, but on layer 0 it is not among those struck.
// The enemy one unit above the line of flight takes the hit in its place.
TEST_F(Projectiles, ARadiusHitOnANonEnemyStrikesOnlyTheEnemiesAround) {
    Upgrade(upgrades_, 5)->isRadiusBonus = true;
    upgrades_.back()->radiusBonus = 2.0f;
    caster_->AddToUpgradesList(upgrades_.back().get());
    TestCharacter* neutral = MakeTarget(world_, "Neutral", {3, 0, 0}, 0, 0.3f);
    TestCharacter* enemy = MakeTarget(world_, "Enemy", {3, 1.0f, 0}, 10, 0.3f);
    Fire();
    world_.Run(2.0f, kFrame);
    EXPECT_TRUE(neutral->received.empty());
    EXPECT_EQ(enemy->received.size(), 1u);
}

// Adds a player with its own Cast to the world, since rains are cast by the player whoever fired
// the shot. The frame in the constructor runs before the test body, and Player::Instance is
// expected to be set by then.
class HitEvents : public Projectiles {
protected:
    HitEvents() {
        engine::GameObject* hero = world_.CreateObject("Player(Clone)");
        player_ = hero->AddComponent<Arcwyn::Characters::Player>();
        playerCast_ = hero->AddComponent<Arcwyn::Characters::Cast>();
        world_.Step(kFrame);
    }
    // Instance is global and would otherwise carry this test's player over into the next test.
    ~HitEvents() override { Arcwyn::Characters::Player::Instance.reset(); }
    Arcwyn::Characters::Player* player_;
    Arcwyn::Characters::Cast* playerCast_;
};

// Two equal upgrades each get their own event and their own roll. At 100 both pass; at 0 and below
// none does, though both events are still logged. With DisableEventCall set, not even the events
// happen.
TEST_F(HitEvents, TriggerChanceDecidesWhetherARainStarts) {
    ASSERT_EQ(Arcwyn::Characters::Player::Instance.get(), player_);
    struct Case {
        float chance;
        bool disabled;
        size_t good;
    };
    const Case cases[] = {{100.0f, false, 2}, {0.0f, false, 0}, {-5.0f, false, 0}, {100.0f, true, 0}};
    for (const Case& c : cases) {
        // Both must be emptied together. The caster's list holds plain pointers, which would be
        // left pointing at freed records once upgrades_ is cleared.
        upgrades_.clear();
        caster_->GetUpgradesList().clear();
        for (int copy = 0; copy < 2; ++copy) {
            SpellUpgrade* rain = Upgrade(upgrades_, 5);
            rain->isRaining = true;
            rain->triggerChance = c.chance;
            rain->rainWaves = 0;  // the rain itself drops nothing here
            caster_->AddToUpgradesList(rain);
        }
        TestCharacter* enemy = MakeTarget(world_, "Enemy", {3, 0, 0});
        Projetile* p = Fire();
        // Set after the shot is made but before the world runs, which is early enough because the
        // flag matters at the moment of the hit.
        p->DisableEventCall = c.disabled;
        engine::LogCapture log;
        world_.Run(2.0f, kFrame);
        EXPECT_EQ(enemy->received.size(), 1u);
        EXPECT_EQ(log.Count("CollisionEvent"), c.disabled ? 0u : 2u) << c.chance;
        EXPECT_EQ(log.Count("CollisionEvent triggerChance GOOD"), c.good) << c.chance;
        // Clears the spot for the next case. An enemy left behind would be hit again and spoil the
        // counts.
        world_.Destroy(&enemy->gameObject());
        world_.Step(kFrame);
    }
}

// One wave with a density of 2 makes two drops. The trigger chance keeps its default of 100, so
// the rain is certain. The listed spell is given shot_ as its prefab so that there is something to
// drop.
TEST_F(HitEvents, ARainComesFromThePlayersCaster) {
    spell_tests::CatalogueScope catalogue;
    Attack* listed = spell_tests::AddSpell(catalogue.spells().attackSpells, 5, "Listed", "V", 1, shot_);
    SpellUpgrade* rain = Upgrade(upgrades_, 5);
    rain->isRaining = true;
    rain->rainWaves = 1;
    rain->rainDens = 2;
    caster_->AddToUpgradesList(rain);  // a non-player caster's hit still rains from the player
    MakeTarget(world_, "Enemy", {3, 0, 0});
    Projetile* p = Fire();
    p->spell = listed;
    world_.Run(2.0f, kFrame);
    int drops = 0;
    for (Projetile* shot : world_.FindObjectsOfType<Projetile>()) {
        // Tells the drops from the shot that started the rain, which belongs to the fixture's
        // caster.
        if (shot->GetCaster() != player_) continue;
        ++drops;
        // Drops must not raise hit events of their own; otherwise each drop that hits could start
        // another rain.
        EXPECT_TRUE(shot->DisableEventCall);
        EXPECT_EQ(shot->direction, (engine::Vec2{0, -1}));
    }
    EXPECT_EQ(drops, 2);
}

TEST_F(Projectiles, HitEffectAndDetachedChildrenOutliveTheProjectile) {
    engine::GameObject* spark = world_.CreateTemplate("Spark");
    spark->AddComponent<engine::ParticleSystem>()->main.duration = 0.5f;
    // The hit effect and the trail are set on the template before Fire(), because the copy takes
    // over what the template holds at that moment.
    shot_->GetComponent<Projetile>()->hit = spark;
    engine::GameObject* trail = engine::World::AddTemplateChild(*shot_, "Trail");
    shot_->GetComponent<Projetile>()->Detached.push_back(trail);
    MakeTarget(world_, "Enemy", {2, 0, 0});
    Projetile* p = Fire();
    // Found through the copy's own transform, so the check below can tell the copy's child from
    // the template's. Detaching the latter would leave the copy's trail to die with the shot.
    const engine::Ref<engine::GameObject> ownTrail(&p->gameObject().transform().Find("Trail")->gameObject());
    ASSERT_EQ(p->Detached.size(), 1u);
    EXPECT_EQ(p->Detached[0].get(), ownTrail.get());  // the copy points at its own child
    float hitTime = -1;
    // Steps frame by frame, for at most 2 s, until the hit effect appears, so the times below
    // count from the hit itself. The start value of -1 marks that no hit has happened.
    for (int i = 0; i < 100 && hitTime < 0; ++i) {
        world_.Step(kFrame);
        if (world_.Find("Spark(Clone)")) hitTime = engine::Time::time();
    }
    ASSERT_GT(hitTime, 0);
    ASSERT_TRUE(ownTrail);
    EXPECT_EQ(ownTrail->transform().parent(), nullptr);
    // The spark lasts 0.5 s: it must still be there 0.4 s after the hit and be gone at 0.6 s.
    world_.Run(0.4f, kFrame);
    EXPECT_NE(world_.Find("Spark(Clone)"), nullptr);
    world_.Run(0.2f, kFrame);
    EXPECT_EQ(world_.Find("Spark(Clone)"), nullptr);
    world_.Run(0.5f, kFrame);
    EXPECT_FALSE(ownTrail);  // released children go once they have faded
}

}  // namespace
