/*
 * Checks the spell page of the book, which walks ids from 1 up to the number of spells and then
 * starts again at 1. Each test loads its spells into the fixture, opens the menu and reads the
 * named texts and the icon after each step. The lookups by id and name search five lists in a
 * fixed order, and the tests use repeated and absent ids to pin down which spell wins and what an
 * empty page looks like.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/books/book_fixture.h"
#include "ui/skills_menu.h"

using namespace books_test;
using Arcwyn::Spells::DamageTypes;

namespace {

// Twelve spells whose ids are spread over the lists out of order, so paging by id and paging
// by position would differ.
std::vector<SpellSpec> TwelveSpells() {
    // The first attack entered is id 3, Spark. Paging by position would open on it, while paging
    // by id opens on Fireball.
    return {{Kind::Attack, 3, "Spark", 1.5f, DamageTypes::Fire},  {Kind::Attack, 1, "Fireball", 1.5f, DamageTypes::Fire},
            {Kind::Attack, 12, "Boulder", 6, DamageTypes::Physical}, {Kind::Buff, 2, "Haste", 16},
            {Kind::Buff, 7, "Empower", 20},                          {Kind::Debuff, 5, "Blood Pact", 24},
            {Kind::Heal, 4, "Mend", 2},                              {Kind::Heal, 11, "Renew", 10},
            {Kind::Dot, 6, "Toxic Cloud", 5, DamageTypes::Poison},   {Kind::Dot, 8, "Rot", 0.25f, DamageTypes::Poison},
            {Kind::Attack, 9, "Frost Shard", 1, DamageTypes::Ice},   {Kind::Attack, 10, "Chill", 1, DamageTypes::Cold}};
}

struct SkillsMenuTest : ::testing::Test {
    BookFixture f;
    // The spells go in before the menu opens, because the spell count and the first page are
    // expected to be ready as soon as it returns.
    SkillsMenu* Open(const std::vector<SpellSpec>& specs = TwelveSpells()) {
        f.Spells(specs);
        return f.Open<SkillsMenu>();
    }
    std::string Shown(const char* name) const { return f.TextNamed(name)->text; }
};

TEST_F(SkillsMenuTest, OpensOnIdOneWithEveryFieldFilled) {
    SkillsMenu* menu = Open();
    EXPECT_EQ(menu->maxSkillCount, 12);
    EXPECT_EQ(menu->currentSkill, 1);
    EXPECT_EQ(menu->CurrentBaseSpell(), f.Spell(1));
    EXPECT_EQ(Shown("SkillName"), "Fireball");
    EXPECT_EQ(Shown("Skill description"), "About Fireball");
    EXPECT_EQ(Shown("CD"), "CD: 1.5");
    EXPECT_EQ(Shown("Gesture"), "Shape of Fireball");
    EXPECT_EQ(Shown("dmgtype"), "Fire");
    engine::Image* icon = f.ImageNamed("Skill_Icon");
    // Without this check the next comparison could pass with both sides null.
    ASSERT_NE(f.IconOf(1), nullptr);
    EXPECT_EQ(icon->sprite, f.IconOf(1));
    EXPECT_TRUE(icon->enabled);
}

TEST_F(SkillsMenuTest, PagesByIdAndWrapsFromTheLastIdToOne) {
    SkillsMenu* menu = Open();
    // Eleven steps lead from id 1 to id 12, and the step after the loop wraps. ASSERT stops at the
    // first wrong id, as the later pages would be off too.
    for (int32_t expected = 2; expected <= 12; ++expected) {
        menu->ChangeRight();
        ASSERT_EQ(menu->currentSkill, expected);
        EXPECT_EQ(Shown("SkillName"), f.Spell(expected)->SpellName());
        EXPECT_EQ(f.ImageNamed("Skill_Icon")->sprite, f.IconOf(expected));
    }
    menu->ChangeRight();
    EXPECT_EQ(menu->currentSkill, 1);
    EXPECT_EQ(Shown("SkillName"), "Fireball");
}

TEST_F(SkillsMenuTest, OnlyAttacksAndDotsShowTheirDamageType) {
    struct Case {
        Kind kind;
        const char* shown;
    };
    // Every spell carries a damage type in the data; only the damaging kinds show it.
    const Case cases[] = {{Kind::Attack, "Ice"}, {Kind::Dot, "Ice"}, {Kind::Buff, "None"}, {Kind::Debuff, "None"},
                          {Kind::Heal, "None"}};
    std::vector<SpellSpec> specs;
    int32_t id = 1;
    // Ids count up in the order of the cases, so page 1 shows the first case and page 5 the last.
    for (const Case& c : cases) specs.push_back({c.kind, id++, "Spell", 1, DamageTypes::Ice});
    SkillsMenu* menu = Open(specs);
    for (const Case& c : cases) {
        // The check comes before the step because the menu already stands on id 1.
        EXPECT_EQ(Shown("dmgtype"), c.shown) << "spell " << menu->currentSkill;
        menu->ChangeRight();
    }
}

TEST_F(SkillsMenuTest, CooldownIsWrittenAsAGeneralNumber) {
    // Trailing zeros and a bare decimal point are dropped, so 2 gives "2" and not "2.0". A third
    // is cut to seven significant digits.
    const std::pair<float, const char*> cases[] = {{2, "CD: 2"}, {1.5f, "CD: 1.5"}, {10, "CD: 10"}, {0.25f, "CD: 0.25"},
                                                   {0, "CD: 0"},  {1.0f / 3, "CD: 0.3333333"}};
    std::vector<SpellSpec> specs;
    int32_t id = 1;
    for (const auto& c : cases) specs.push_back({Kind::Attack, id++, "Spell", c.first});
    SkillsMenu* menu = Open(specs);
    for (const auto& c : cases) {
        EXPECT_EQ(Shown("CD"), c.second);
        menu->ChangeRight();
    }
}

TEST_F(SkillsMenuTest, FindSpellByNameIsExactAndCaseSensitive) {
    SkillsMenu* menu = Open();
    EXPECT_EQ(menu->FindSpellByName("Toxic Cloud"), f.Spell(6));
    // The misses differ from Fireball in letter case, in a space at either end or in length, so
    // neither trimming nor prefix matching may creep into the lookup.
    for (const char* miss : {"fireball", "FIREBALL", "Fireball ", " Fireball", "Fire", ""})
        EXPECT_EQ(menu->FindSpellByName(miss), nullptr) << '"' << miss << '"';
    // The ids run from 1 to 12, so 13 and 0 lie just outside each end.
    EXPECT_EQ(menu->FindSpellByID(13), nullptr);
    EXPECT_EQ(menu->FindSpellByID(0), nullptr);
}

TEST_F(SkillsMenuTest, RepeatedIdsAndNamesResolveToTheEarlierListInBookOrder) {
    // Heal comes before dot in the books' order although the catalogue declares dots first.
    SkillsMenu* menu = Open({{Kind::Dot, 1, "Twin"},
                             {Kind::Heal, 1, "Twin"},
                             {Kind::Debuff, 2, "Pair"},
                             {Kind::Buff, 2, "Pair"},
                             {Kind::Attack, 3, "First"},
                             {Kind::Attack, 3, "Second"}});
    // Index 1 holds the buffs and index 3 the heals. Changing the order of these lists changes
    // which of two spells with the same id or name is found.
    const auto& lists = menu->spells;
    ASSERT_EQ(lists.size(), 5u);
    EXPECT_EQ(menu->FindSpellByID(1), lists[3].front()) << "the heal";
    EXPECT_EQ(menu->FindSpellByName("Twin"), lists[3].front());
    EXPECT_EQ(menu->FindSpellByID(2), lists[1].front()) << "the buff";
    EXPECT_EQ(menu->FindSpellByName("Pair"), lists[1].front());
    // Inside one list the spell added first wins.
    EXPECT_EQ(menu->FindSpellByID(3)->SpellName(), "First");
    // The count takes in repeated spells: six entries, although the ids end at 3.
    EXPECT_EQ(menu->maxSkillCount, 6);
}

TEST_F(SkillsMenuTest, AGapInTheIdsShowsAnEmptyPageAndSaysWhy) {
    // Two spells give a count of 2, so paging covers ids 1 and 2 while the second spell has id 3.
    SkillsMenu* menu = Open({{Kind::Attack, 1, "One"}, {Kind::Attack, 3, "Three"}});
    menu->ChangeRight();
    EXPECT_EQ(menu->currentSkill, 2);
    EXPECT_EQ(menu->CurrentBaseSpell(), nullptr);
    for (const char* name : {"SkillName", "Skill description", "CD", "Gesture", "dmgtype"})
        EXPECT_EQ(Shown(name), "") << name << " keeps the previous spell";
    EXPECT_FALSE(f.ImageNamed("Skill_Icon")->enabled);
    EXPECT_TRUE(f.log.Contains("Spell book: no spell with id 2"));
    // Two spells in all: the page after id 2 is id 1 again, so id 3 is never reached.
    menu->ChangeRight();
    EXPECT_EQ(Shown("SkillName"), "One");
    // The empty page switched the icon off, so a page with a spell has to switch it on again.
    EXPECT_TRUE(f.ImageNamed("Skill_Icon")->enabled);
}

TEST_F(SkillsMenuTest, BackOpensTheMenu) {
    f.world.RegisterScene("Menu", [](engine::World&) {});
    SkillsMenu* menu = Open();
    menu->Back();
    // The scene name is read after a frame, which gives the change time to happen.
    f.world.Frames(1);
    EXPECT_EQ(f.world.sceneName(), "Menu");
}

}  // namespace
