// Searches and loading of the catalogues: catalogue order, exact names, damage-type order,
// record defaults, and a failed load retried on the next access.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "modes/journey/map_database.h"
#include "spells/database/spell_upgrade_database.h"
#include "tests/support/spell_test_support.h"

namespace {

using namespace Arcwyn::Spells;
using database::SpellDatabase;

// Ids repeat on purpose: 7 is both a dot and a heal, 4 is a buff and two attacks. The lists are
// filled in the reverse of the order in which they are searched, so a result cannot come from the
// order of insertion.
TEST(SpellCatalogueSearch, WalksAttackBuffDebuffHealThenDot) {
    SpellDatabase db;
    spell_tests::AddSpell(db.dotSpells, 7, "Venom", "Zigzag", 1);
    Heal* heal = spell_tests::AddSpell(db.healSpells, 7, "Mend", "Heart", 1);
    Debuff* debuff = spell_tests::AddSpell(db.debuffSpells, 3, "Curse", "Cross", 1);
    spell_tests::AddSpell(db.buffSpells, 4, "Haste", "Arrow", 1);
    Attack* first = spell_tests::AddSpell(db.attackSpells, 4, "Bolt", "V", 1);
    spell_tests::AddSpell(db.attackSpells, 4, "Second Bolt", "Line", 1);

    EXPECT_EQ(db.FindSpellByID(7), heal);   // heal comes before dot
    EXPECT_EQ(db.FindSpellByID(4), first);  // earlier list, then earlier entry
    EXPECT_EQ(db.FindSpellByID(3), debuff);
    EXPECT_EQ(db.FindSpellByID(99), nullptr);
    EXPECT_EQ(db.FindSpellByGesture("Heart"), heal);
    EXPECT_EQ(db.FindSpellByGesture("heart"), nullptr);
    ASSERT_EQ(db.AllSpells().size(), 6u);
    // The six spells line up as two attacks at 0 and 1, the buff at 2, the debuff at 3, the heal
    // at 4 and the dot at 5.
    EXPECT_EQ(db.AllSpells()[4], heal);
}

// The search neither folds case nor trims blanks, and an empty name finds nothing. Callers must
// pass the name just as the catalogue spells it.
TEST(SpellCatalogueSearch, NamesMatchExactlyAndCaseSensitively) {
    SpellDatabase db;
    Attack* bolt = spell_tests::AddSpell(db.attackSpells, 1, "Fire Bolt", "V", 1);
    EXPECT_EQ(db.FindSpellByName("Fire Bolt"), bolt);
    EXPECT_EQ(db.FindSpellByName("fire bolt"), nullptr);
    EXPECT_EQ(db.FindSpellByName("Fire Bolt "), nullptr);
    EXPECT_EQ(db.FindSpellByName(""), nullptr);
}

// Four kinds of spell carry the Fire type here, but buffs and heals are left out of the answer.
// The dot has id 1 and the attack id 9, so sorting by id would give the opposite order.
TEST(SpellCatalogueSearch, DamageTypeSearchReturnsAttacksThenDotsOnly) {
    SpellDatabase db;
    Dot* dot = spell_tests::AddSpell(db.dotSpells, 1, "Burning Cloud", "Zigzag", 1);
    dot->SetDmgType(DamageTypes::Fire);
    Buff* buff = spell_tests::AddSpell(db.buffSpells, 2, "Fire Aura", "Star", 1);
    buff->SetDmgType(DamageTypes::Fire);
    spell_tests::AddSpell(db.healSpells, 3, "Warm Heal", "Heart", 1)->SetDmgType(DamageTypes::Fire);
    Attack* attack = spell_tests::AddSpell(db.attackSpells, 9, "Fireball", "V", 1);
    attack->SetDmgType(DamageTypes::Fire);
    spell_tests::AddSpell(db.attackSpells, 10, "Shard", "Caret", 1)->SetDmgType(DamageTypes::Ice);

    const std::vector<BaseSpells*> fire = db.FindSpellsByDamageType(DamageTypes::Fire);
    ASSERT_EQ(fire.size(), 2u);
    EXPECT_EQ(fire[0], attack);  // attacks before dots, whatever the ids
    EXPECT_EQ(fire[1], dot);
    // No spell has this type, and the answer is an empty vector.
    EXPECT_TRUE(db.FindSpellsByDamageType(DamageTypes::Cold).empty());
}

// Three Fire attacks have cooldowns of 6, 1 and 1 s, and the tie goes to the one listed first. The
// Ice attack at 0.5 s is quicker than all of them, so the search has to filter by type before it
// compares cooldowns.
TEST(SpellCatalogueSearch, TheQuickestSpellOfATypeHasTheShortestCooldownTheFirstOnATie) {
    SpellDatabase db;
    spell_tests::AddSpell(db.attackSpells, 1, "Meteor", "Star", 6)->SetDmgType(DamageTypes::Fire);
    Attack* fireball = spell_tests::AddSpell(db.attackSpells, 2, "Fireball", "V", 1);
    fireball->SetDmgType(DamageTypes::Fire);
    spell_tests::AddSpell(db.attackSpells, 3, "Spark", "Line", 1)->SetDmgType(DamageTypes::Fire);
    spell_tests::AddSpell(db.attackSpells, 4, "Shard", "Caret", 0.5f)->SetDmgType(DamageTypes::Ice);
    Dot* cloud = spell_tests::AddSpell(db.dotSpells, 5, "Toxic Cloud", "Zigzag", 5);
    cloud->SetDmgType(DamageTypes::Poison);
    // With 0.1 s against 5 s this aura would win the Poison search if buffs took part.
    spell_tests::AddSpell(db.buffSpells, 6, "Quick Aura", "Plus", 0.1f)->SetDmgType(DamageTypes::Poison);

    EXPECT_EQ(db.FindQuickestSpellByDamageType(DamageTypes::Fire), fireball);
    EXPECT_EQ(db.FindQuickestSpellByDamageType(DamageTypes::Poison), cloud) << "a dot counts, a buff never";
    EXPECT_EQ(db.FindQuickestSpellByDamageType(DamageTypes::Cold), nullptr);
}

// Casts through the base pointer, as code does that holds any kind of spell. A Dot is also an
// Attack, and a Debuff is also a Buff but no Attack, so code that has to treat these apart must
// test for the derived kind first.
TEST(SpellCatalogueRecords, KindsFollowTheHierarchyAndDefaultsHold) {
    Dot dot;
    Debuff debuff;
    BaseSpells* asBase = &dot;
    EXPECT_NE(dynamic_cast<Attack*>(asBase), nullptr);
    asBase = &debuff;
    EXPECT_NE(dynamic_cast<Buff*>(asBase), nullptr);
    EXPECT_EQ(dynamic_cast<Attack*>(asBase), nullptr);

    // Loading leaves a field at its default when the file does not name it, so changing one of
    // these values changes each record that omits the field.
    const SpellUpgrade upgrade;
    EXPECT_EQ(upgrade.triggerChance, 100.0f);
    EXPECT_TRUE(upgrade.canHaveMultipleTimes);
    EXPECT_FALSE(upgrade.isRaining);
    EXPECT_EQ(upgrade.damageType, DamageTypes::Physical);
    const Arcwyn::Maps::Map map;
    EXPECT_EQ(map.zombiAmount, 5);
    EXPECT_EQ(map.survivalTime, 60.0f);
    EXPECT_EQ(map.mapType, Arcwyn::Maps::MapType::Survival);
    const Combos::Combo combo;
    EXPECT_TRUE(combo.ComboChain().empty());
    EXPECT_TRUE(combo.CastList().empty());
}

// The names are the spelling used in the catalogue files, so each type must survive the way to
// text and back.
TEST(SpellCatalogueRecords, DamageTypeNamesRoundTrip) {
    const std::pair<DamageTypes, const char*> table[] = {{DamageTypes::Physical, "Physical"}, {DamageTypes::Fire, "Fire"},
                                                         {DamageTypes::Ice, "Ice"}, {DamageTypes::Cold, "Cold"},
                                                         {DamageTypes::Poison, "Poison"}};
    for (const auto& [type, name] : table) {
        EXPECT_EQ(DamageTypeName(type), name);
        EXPECT_EQ(DamageTypeFromName(name), type);
    }
    // Pins the numeric value, because other code steps through the types by number.
    EXPECT_EQ(static_cast<int>(DamageTypes::Poison), 4);
    // The lookup returns an optional and respects case. An unknown name gives an empty result,
    // which leaves it to the caller to report it.
    EXPECT_FALSE(DamageTypeFromName("fire").has_value());
    // A value outside the enum comes back as its number in text, so 9 gives "9".
    EXPECT_EQ(DamageTypeName(static_cast<DamageTypes>(9)), "9");
}

// Points the resource root at a temporary folder for the test and puts it back after.
class CatalogueLoading : public ::testing::Test {
protected:
    // The old root is remembered before it is replaced, since TearDown needs it. The unloading
    // makes the next access read from the new folder and not answer from memory.
    void SetUp() override {
        previousRoot_ = engine::Resources::Root();
        root_ = testing_support::MakeTempDir("catalogue");
        std::filesystem::create_directories(root_ + "/Database");
        engine::Resources::SetRoot(root_);
        UnloadAll();
    }
    // Unloading drops the records made from the test files, which later suites would otherwise be
    // given. The folder is deleted last, when the root no longer points at it.
    void TearDown() override {
        UnloadAll();
        engine::Resources::SetRoot(previousRoot_);
        std::filesystem::remove_all(root_);
    }
    // Covers all four catalogues, because one left in memory would go on answering without looking
    // at the folder.
    static void UnloadAll() {
        SpellDatabase::Unload();
        database::ComboDatabase::Unload();
        SpellUpgradeDatabase::Unload();
        Arcwyn::Maps::Database::MapDatabase::Unload();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the caller asks for the catalogue. Writing the same name again replaces the earlier
    // text.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(root_ + "/Database/" + name + ".json") << text;
    }
    std::string root_;
    std::string previousRoot_;
};

// A failed load must not be remembered. The first access finds no file and gives null; once the
// file is there the second access succeeds, with no Unload() between the two.
TEST_F(CatalogueLoading, MissingAssetIsRetriedOnTheNextAccess) {
    engine::LogCapture log;
    EXPECT_EQ(database::ComboDatabase::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("catalogue Database/ComboDatabase not found"));
    Write("ComboDatabase", R"({"combos": [{"name": "Triple", "chain": [1, 2, 3], "castList": [4]}]})");
    auto* combos = database::ComboDatabase::Instance();
    ASSERT_NE(combos, nullptr);
    ASSERT_EQ(combos->combos.size(), 1u);
    EXPECT_EQ(combos->combos[0]->ComboChain(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(database::ComboDatabase::Instance(), combos);  // kept once loaded
}

// The cases cover broken JSON, an unknown damage type, an id of the wrong type, an array at the
// top level, a colour with too few parts, a missing spell id and an unknown map type. One bad
// entry is enough to reject the whole file.
TEST_F(CatalogueLoading, MalformedAssetsLoadNothingAndSayWhy) {
    const std::pair<const char*, const char*> cases[] = {
        {"Spells", "{ not json"},
        {"Spells", R"({"attackSpells": [{"id": 1, "name": "Bolt", "dmgType": "Lightning"}]})"},
        {"Spells", R"({"attackSpells": [{"id": "one", "name": "Bolt"}]})"},
        {"Spells", R"([1, 2])"},
        {"Spells", R"({"attackSpells": [{"id": 1, "name": "Bolt", "prefab": {"trail": {"color": [1]}}}]})"},
        {"SpellUpgrades", R"({"upgrades": [{"name": "no spell id"}]})"},
        {"Maps", R"({"maps": [{"name": "A", "mapType": "Arena"}]})"},
    };
    for (const auto& [name, text] : cases) {
        // Nothing is unloaded between the cases: a failed load keeps no catalogue, so the next
        // round reads the text just written.
        Write(name, text);
        // Must exist before the catalogue is asked for, because that access is what loads the file
        // and logs. A new capture per case starts with no lines.
        engine::LogCapture log;
        const bool loaded = std::string(name) == "Spells"          ? SpellDatabase::Instance() != nullptr
                            : std::string(name) == "SpellUpgrades" ? SpellUpgradeDatabase::Instance() != nullptr
                                                                   : Arcwyn::Maps::Database::MapDatabase::Instance() != nullptr;
        EXPECT_FALSE(loaded) << text;
        // A failure is reported exactly once. This has to be an ASSERT, since the next line reads
        // the first entry.
        ASSERT_EQ(log.lines().size(), 1u) << text;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix. The reason that follows it is left open.
        EXPECT_EQ(log.lines()[0].rfind("catalogue Database/" + std::string(name) + " unreadable: ", 0), 0u) << log.lines()[0];
    }
}

// One entry of each kind shows which list produces which type. Most entries omit some fields, so
// the file also has to load when those are absent.
TEST_F(CatalogueLoading, ReadsEveryKindAndUpgradeField) {
    Write("Spells", R"({
      "attackSpells": [{"id": 1, "name": "Bolt", "gesture": "V", "cd": 1.5, "dmgType": "Ice", "dmg": 7, "desc": "d"}],
      "buffSpells": [{"id": 2, "name": "Haste", "projetileSpeed": 2, "bonusDmg": 1.5, "cdr": true, "duration": 8}],
      "debuffSpells": [{"id": 3, "name": "Curse", "projetileSpeed": 0.5}],
      "dotSpells": [{"id": 4, "name": "Venom", "dmg": 3, "sec": 2.5, "dmgType": "Poison"}],
      "healSpells": [{"id": 5, "name": "Mend", "healAmount": 30}]})");
    Write("SpellUpgrades", R"({"upgrades": [{"spellID": 1, "name": "Rain", "isRaining": true, "rainWaves": 2,
      "rainDens": 3, "triggerChance": 25, "canHaveMultipleTimes": false, "isDamageTypeBonus": true,
      "damageType": "Cold", "damageTypeValue": 4}]})");
    const SpellDatabase* db = SpellDatabase::Instance();
    ASSERT_NE(db, nullptr);
    // The search returns a base pointer; the cast proves that an entry under attackSpells really
    // became an Attack.
    const auto* bolt = dynamic_cast<Attack*>(db->FindSpellByID(1));
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->GestureName(), "V");
    // The fractions used in these files, such as 1.5 and 2.5, are exact in binary, so comparing
    // floats for equality is sound here.
    EXPECT_EQ(bolt->Cd(), 1.5f);
    EXPECT_EQ(bolt->Dmg(), 7.0f);
    EXPECT_EQ(bolt->DmgType(), DamageTypes::Ice);
    // The entry has no prefab key, which gives a null prefab and not an error.
    EXPECT_EQ(bolt->SpellPrefab(), nullptr);
    const auto* haste = dynamic_cast<Buff*>(db->FindSpellByID(2));
    ASSERT_NE(haste, nullptr);
    EXPECT_TRUE(haste->Cdr());
    EXPECT_EQ(haste->BonusDmg(), 1.5f);
    EXPECT_EQ(haste->Duration(), 8.0f);
    EXPECT_NE(dynamic_cast<Debuff*>(db->FindSpellByID(3)), nullptr);
    EXPECT_EQ(dynamic_cast<Dot*>(db->FindSpellByID(4))->Sec(), 2.5f);
    EXPECT_EQ(dynamic_cast<Heal*>(db->FindSpellByID(5))->HealAmount(), 30.0f);

    const SpellUpgradeDatabase* upgrades = SpellUpgradeDatabase::Instance();
    ASSERT_NE(upgrades, nullptr);
    // at() throws when the list is empty, which fails the test cleanly where [] would be
    // undefined.
    const SpellUpgrade& rain = *upgrades->upgradeList.at(0);
    EXPECT_TRUE(rain.isRaining);
    EXPECT_EQ(rain.rainWaves, 2);
    EXPECT_EQ(rain.rainDens, 3);
    EXPECT_EQ(rain.triggerChance, 25.0f);
    EXPECT_FALSE(rain.canHaveMultipleTimes);
    EXPECT_EQ(rain.damageType, DamageTypes::Cold);
    EXPECT_EQ(rain.multiShotCount, 0);  // untouched fields keep their defaults
}

}  // namespace
