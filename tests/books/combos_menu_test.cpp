/*
 * Checks the combo page of the spell book by what it leaves in named texts and images. Where a
 * test has combos, it puts them in the catalogue before opening the menu, because the first one is
 * drawn on opening. It then pages with ChangeRight and compares titles, icon ids and log lines.
 */
#include <gtest/gtest.h>

#include "tests/books/book_fixture.h"
#include "ui/combos_menu.h"

using namespace books_test;

namespace {

struct CombosMenuTest : ::testing::Test {
    BookFixture f;
    void SetUp() override {
        std::vector<SpellSpec> spells;
        // Odd ids become attacks and even ids buffs, so a combo such as {1, 2, 3, 4} draws its
        // icons from two spell lists.
        for (int32_t id = 1; id <= 8; ++id) spells.push_back({id % 2 ? Kind::Attack : Kind::Buff, id, "S" + std::to_string(id)});
        f.Spells(spells);
    }
    std::string Title() const { return f.TextNamed("SkillName")->text; }
    // The icons the images named prefix1..prefixN show, as spell ids (0: something else).
    std::vector<int32_t> Shown(const std::string& prefix, int n) const {
        std::vector<int32_t> ids;
        for (int i = 1; i <= n; ++i) {
            engine::Image* image = f.ImageNamed(prefix + std::to_string(i));
            int32_t id = 0;
            // The id stays 0 for a disabled image, an empty one or a foreign sprite. The sprite
            // test keeps an empty image from matching a null icon.
            for (int32_t candidate = 1; candidate <= 8; ++candidate)
                if (image->enabled && image->sprite && image->sprite == f.IconOf(candidate)) id = candidate;
            ids.push_back(id);
        }
        return ids;
    }
};

using Ids = std::vector<int32_t>;

TEST_F(CombosMenuTest, OpensOnTheFirstComboWithItsTextsAndIcons) {
    f.Combos({{"Firestorm", {1, 3, 1}, {6, 1, 6, 2}}, {"Other", {2, 2, 2}, {2}}});
    CombosMenu* menu = f.Open<CombosMenu>(4);
    EXPECT_EQ(menu->currentCombo, 0);
    EXPECT_EQ(Title(), "Firestorm");
    EXPECT_EQ(f.TextNamed("Skill description")->text, "How Firestorm goes");
    EXPECT_EQ(Shown("skill_", 4), (Ids{1, 3, 1, 0}));
    EXPECT_EQ(Shown("cast_", 4), (Ids{6, 1, 6, 2}));
}

TEST_F(CombosMenuTest, PagingWrapsFromTheLastComboToTheFirst) {
    f.Combos({{"A", {1}, {1}}, {"B", {2}, {2}}, {"C", {3}, {3}}});
    CombosMenu* menu = f.Open<CombosMenu>(1);
    // With three combos the index runs 0, 1, 2, 0, 1, so the fourth page is B again.
    const char* expected[] = {"B", "C", "A", "B"};
    for (const char* title : expected) {
        menu->ChangeRight();
        EXPECT_EQ(Title(), title);
    }
    EXPECT_EQ(menu->currentCombo, 1);
}

TEST_F(CombosMenuTest, ImagesPastAShorterComboAreEmpty) {
    // The long combo fills both rows first, so a picture left behind after paging would show.
    f.Combos({{"Long", {1, 2, 3, 4}, {5, 6, 7, 8}}, {"Short", {5, 6, 7}, {1, 2}}});
    CombosMenu* menu = f.Open<CombosMenu>(4);
    menu->ChangeRight();
    EXPECT_EQ(Title(), "Short");
    EXPECT_EQ(Shown("skill_", 4), (Ids{5, 6, 7, 0}));
    EXPECT_EQ(Shown("cast_", 4), (Ids{1, 2, 0, 0}));
    // Shown also gives 0 for an enabled image with a foreign sprite, so the flag is checked by
    // itself.
    EXPECT_FALSE(f.ImageNamed("cast_4")->enabled);
}

TEST_F(CombosMenuTest, AnUnknownSpellOrAMissingImageIsLoggedAndSkipped) {
    // Id 99 lies outside the fixture's 1 to 8, and the third entries have no image because the
    // page has only two per row.
    f.Combos({{"Broken", {1, 99, 3}, {2, 4, 6}}});
    f.Open<CombosMenu>(2);
    EXPECT_EQ(Shown("skill_", 2), (Ids{1, 0}));
    EXPECT_FALSE(f.ImageNamed("skill_2")->enabled) << "no stale or blank picture for a spell that is not there";
    EXPECT_EQ(Shown("cast_", 2), (Ids{2, 4}));
    EXPECT_TRUE(f.log.Contains("Combo book: no spell with id 99"));
    EXPECT_TRUE(f.log.Contains("Combo book: no image named skill_3"));
    EXPECT_TRUE(f.log.Contains("Combo book: no image named cast_3"));
}

TEST_F(CombosMenuTest, AnEmptyCatalogueLeavesThePageAlone) {
    CombosMenu* menu = f.Open<CombosMenu>(1);
    // With no combos there is nothing to wrap to, so the index must stay at 0.
    menu->ChangeRight();
    EXPECT_EQ(menu->currentCombo, 0);
    EXPECT_EQ(Title(), "");
    EXPECT_TRUE(f.log.Contains("Combo book: no combo at 0"));
}

TEST_F(CombosMenuTest, BackOpensTheMenu) {
    f.world.RegisterScene("Menu", [](engine::World&) {});
    f.Combos({{"A", {1}, {1}}});
    f.Open<CombosMenu>(1)->Back();
    f.world.Frames(1);
    EXPECT_EQ(f.world.sceneName(), "Menu");
}

}  // namespace
