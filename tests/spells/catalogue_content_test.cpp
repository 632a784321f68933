// The shipped catalogues hold everything the rest of the game relies on: spell ids without
// gaps, castable gestures, templates with their parts, reachable combos, enough upgrades of
// every sort, and the maps of the journey.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/resources.h"
#include "engine/render/sprite_renderer.h"
#include "gesture/gesture_file.h"
#include "modes/journey/map_database.h"
#include "spells/database/combo_database.h"
#include "spells/database/spell_database.h"
#include "spells/database/spell_upgrade_database.h"
#include "spells/falling_rotate.h"
#include "spells/projetile.h"

namespace {

using namespace Arcwyn::Spells;
using database::ComboDatabase;
using database::SpellDatabase;

// Gathers the gesture names written inside the template texts, not the asset names. Several
// templates of one gesture collapse into one entry, because callers ask only whether a name has
// any template at all.
std::set<std::string> ShippedGestureNames() {
    std::set<std::string> names;
    // A text that does not parse yields nothing and is skipped here without a failure. It surfaces
    // later, as a spell whose gesture has no templates.
    for (const auto& asset : engine::Resources::LoadAllText("xmls"))
        if (const auto drawing = Arcwyn::Gestures::ParseGestureText(asset.text)) names.insert(drawing->name);
    return names;
}

// Turns a chain of ids into one string so that a set of strings can spot a repeated chain: {1, 2,
// 3} becomes "123".
std::string Joined(const std::vector<int32_t>& ids) {
    std::string s;
    for (const int32_t id : ids) s += std::to_string(id);
    return s;
}

// Runs against the real resource folder. The catalogues are shared singletons that stay in memory
// once loaded, so the tests of this suite all look at the same loaded records and must not change
// them.
class ShippedCatalogue : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Dropping what earlier suites may have left
    // loaded makes the next Instance() call read the shipped files again.
    static void SetUpTestSuite() {
        SpellDatabase::Unload();
        ComboDatabase::Unload();
        SpellUpgradeDatabase::Unload();
    }
    SpellDatabase& spells() {
        SpellDatabase* db = SpellDatabase::Instance();
        EXPECT_NE(db, nullptr);
        return *db;
    }
};

TEST_F(ShippedCatalogue, SpellIdsRunFromOneWithoutGaps) {
    std::set<int32_t> ids;
    const auto all = spells().AllSpells();
    // insert() reports false in its second member when the id was already there, so a repeated id
    // is named at the spot where it turns up.
    for (const BaseSpells* spell : all) EXPECT_TRUE(ids.insert(spell->ID()).second) << "repeated id " << spell->ID();
    // Has to stop the test when it fails: with no spells the set would be empty, and reading its
    // first and last element below would be undefined.
    ASSERT_GE(all.size(), 12u);
    EXPECT_EQ(*ids.begin(), 1);
    // Distinct whole numbers that start at 1 and end at their own count leave no room for a gap.
    // Ids 1, 2, 4 would fail here, since the highest is 4 but there are 3 spells.
    EXPECT_EQ(*ids.rbegin(), static_cast<int32_t>(all.size()));
}

TEST_F(ShippedCatalogue, EveryWeaknessHasACounterAndEveryKindIsThere) {
    // Walks the damage types by number, which relies on the enum values running from 0 to
    // kDamageTypeCount - 1 without holes.
    for (int t = 0; t < kDamageTypeCount; ++t) {
        const auto type = static_cast<DamageTypes>(t);
        bool plainAttack = false;
        // Both conditions must hold for the same spell, as && binds tighter than |=. Only
        // attackSpells is searched, so a dot of the right type does not count as the plain attack.
        for (const auto& attack : spells().attackSpells) plainAttack |= attack->DmgType() == type && attack->Dmg() > 0;
        EXPECT_TRUE(plainAttack) << "no attack of type " << DamageTypeName(type);
    }
    EXPECT_FALSE(spells().dotSpells.empty());
    EXPECT_FALSE(spells().debuffSpells.empty());
    EXPECT_FALSE(spells().healSpells.empty());
    // The three flags are collected over the whole list: one buff may supply several of them, or
    // each may come from a different buff. A speed or damage bonus of 0 means that the buff leaves
    // that multiplier alone.
    bool speed = false, damage = false, cdr = false;
    for (const auto& buff : spells().buffSpells) {
        speed |= buff->ProjetileSpeed() != 0;
        damage |= buff->BonusDmg() != 0;
        cdr |= buff->Cdr();
        EXPECT_GT(buff->Duration(), 0) << buff->SpellName();
    }
    EXPECT_TRUE(speed && damage && cdr);
    for (const auto& heal : spells().healSpells) EXPECT_GT(heal->HealAmount(), 0);
    for (const auto& dot : spells().dotSpells) EXPECT_GT(dot->Sec(), 0);
}

TEST_F(ShippedCatalogue, EverySpellIsCastableAndComplete) {
    const std::set<std::string> shipped = ShippedGestureNames();
    // Without this stop, an empty template folder would show up as one gesture failure per spell
    // instead of a single clear message.
    ASSERT_FALSE(shipped.empty()) << "no gesture templates under resources/xmls";
    // Both sets live across the loop, so names and gestures must be unique over all kinds of
    // spell, not just within one list. A gesture shared by two spells could not tell which one to
    // cast.
    std::set<std::string> gestures, names;
    for (const BaseSpells* spell : spells().AllSpells()) {
        SCOPED_TRACE(spell->SpellName());
        EXPECT_TRUE(names.insert(spell->SpellName()).second);
        EXPECT_TRUE(gestures.insert(spell->GestureName()).second) << "gesture used twice: " << spell->GestureName();
        EXPECT_TRUE(shipped.count(spell->GestureName())) << "no templates for " << spell->GestureName();
        EXPECT_GT(spell->Cd(), 0);
        EXPECT_FALSE(spell->Desc().empty());
        // Dot derives from Attack, so this cast also succeeds for damage-over-time spells and they
        // need positive damage too.
        if (const auto* attack = dynamic_cast<const Attack*>(spell)) {
            EXPECT_GT(attack->Dmg(), 0);
        }

        // The null checks from here on are ASSERTs because the next lines dereference the result.
        // A failure ends the whole test, so the spells after it go unchecked in that run.
        ASSERT_NE(spell->Icon(), nullptr);
        const auto* iconRenderer = spell->Icon()->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(iconRenderer, nullptr);
        EXPECT_NE(iconRenderer->sprite, nullptr) << "icon sprite file missing";

        const engine::GameObject* prefab = spell->SpellPrefab();
        ASSERT_NE(prefab, nullptr);
        // The prefab is a template from which shots are copied, so it must not itself be a live
        // object in a world.
        EXPECT_FALSE(prefab->isLive());
        EXPECT_NE(prefab->GetComponent<Projetile>(), nullptr);
        EXPECT_NE(prefab->GetComponent<engine::Rigidbody2D>(), nullptr);
        const auto* collider = prefab->GetComponent<engine::Collider2D>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->isTrigger);
        const auto* look = prefab->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(look, nullptr);
        EXPECT_NE(look->sprite, nullptr) << "projectile sprite file missing";
    }
}

TEST_F(ShippedCatalogue, CombosNameRealSpellsAndCanBeReached) {
    const ComboDatabase* combos = ComboDatabase::Instance();
    ASSERT_NE(combos, nullptr);
    ASSERT_GE(combos->combos.size(), 4u);
    // Keeps the joined chains seen so far. Two combos with the same chain could not be told apart
    // by the spells cast.
    std::set<std::string> chains;
    for (const auto& combo : combos->combos) {
        SCOPED_TRACE(combo->ComboName());
        ASSERT_EQ(combo->ComboChain().size(), 3u);
        EXPECT_TRUE(chains.insert(Joined(combo->ComboChain())).second) << "two combos share a chain";
        EXPECT_FALSE(combo->CastList().empty());
        for (const int32_t id : combo->CastList()) EXPECT_NE(spells().FindSpellByID(id), nullptr) << id;
        const auto& chain = combo->ComboChain();
        for (size_t i = 0; i < chain.size(); ++i) {
            const BaseSpells* spell = spells().FindSpellByID(chain[i]);
            ASSERT_NE(spell, nullptr) << chain[i];
            // A spell met again later in the chain must be off cooldown in time: each step
            // has less than 3 s, and drawing takes about one of them.
            for (size_t j = i + 1; j < chain.size(); ++j) {
                // Compares each position with all later ones, not just its neighbour. In {4, 7, 4}
                // spell 4 returns two steps later and may cool down for at most 3 x 2 - 1 = 5 s.
                // Cast twice in a row it has 3 x 1 - 1 = 2 s.
                if (chain[j] == chain[i]) {
                    EXPECT_LE(spell->Cd(), 3.0f * static_cast<float>(j - i) - 1.0f);
                }
            }
        }
    }
}

TEST_F(ShippedCatalogue, UpgradesCoverEverySortAndNameRealSpells) {
    const SpellUpgradeDatabase* upgrades = SpellUpgradeDatabase::Instance();
    ASSERT_NE(upgrades, nullptr);
    int unique = 0, repeatable = 0;
    std::map<std::string, int> sorts;
    // The inner class excludes the closing brace, so a text with "{value}" and "{dens}" gives two
    // matches and not one long one.
    const std::regex placeholder(R"(\{[^}]*\})");
    const std::set<std::string> known = {"{name}", "{u_name}", "{value}", "{d_value}",
                                         "{waves}", "{dens}", "{chance}", "{multi}"};
    for (const auto& u : upgrades->upgradeList) {
        SCOPED_TRACE(u->name);
        const BaseSpells* spell = spells().FindSpellByID(u->spellID);
        ASSERT_NE(spell, nullptr);
        (u->canHaveMultipleTimes ? repeatable : unique)++;
        // Each condition adds 0 or 1 to its counter, and the map starts a new key at 0. One
        // upgrade can count for several sorts, for instance a flat bonus that also has a trigger
        // chance.
        sorts["flat"] += u->value != 0;
        sorts["type"] += u->isDamageTypeBonus && u->damageTypeValue != 0;
        sorts["radius"] += u->isRadiusBonus && u->radiusBonus > 0;
        sorts["rain"] += u->isRaining && u->rainWaves > 0 && u->rainDens > 0;
        sorts["pierce"] += u->isPiercing;
        sorts["multi"] += u->isMultiShot && u->multiShotCount > 0;
        // The default chance is 100, so a lower value marks an upgrade that triggers only some of
        // the time.
        sorts["chance"] += u->triggerChance < 100;
        if (u->isDamageTypeBonus) {
            EXPECT_EQ(u->damageType, spell->DmgType()) << "bonus could never apply";
        }
        if (u->isRaining) {
            // An upgrade that rains needs a FallingRotate in the prefab of the spell it names,
            // which ties the upgrade catalogue to the spell catalogue.
            EXPECT_NE(spell->SpellPrefab()->GetComponentInChildren<FallingRotate>(true), nullptr);
        }
        ASSERT_FALSE(u->description.empty());
        EXPECT_NE(u->description.find('{'), std::string::npos) << "talent text uses no placeholder";
        // Visits the placeholders one by one; a default-made sregex_iterator serves as the end
        // mark.
        for (auto it = std::sregex_iterator(u->description.begin(), u->description.end(), placeholder);
             it != std::sregex_iterator(); ++it)
            EXPECT_TRUE(known.count(it->str())) << "unknown placeholder " << it->str();
    }
    EXPECT_GE(unique, 6);
    EXPECT_GE(repeatable, 8);
    for (const char* sort : {"flat", "type", "radius", "rain", "pierce", "multi", "chance"})
        EXPECT_GT(sorts[sort], 0) << "no upgrade of sort " << sort;
}

TEST_F(ShippedCatalogue, TwelveMaps) {
    const auto* maps = Arcwyn::Maps::Database::MapDatabase::Instance();
    ASSERT_NE(maps, nullptr);
    // The count is exact, unlike the lower bounds used for spells, combos and upgrades, so adding
    // a map means changing this number too.
    EXPECT_EQ(maps->maps.size(), 12u);
    for (const auto& map : maps->maps) EXPECT_FALSE(map->name.empty());
}

}  // namespace
