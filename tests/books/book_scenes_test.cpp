// The three reading screens as the game ships them: real scene builders, real catalogues.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "spells/database/combo_database.h"
#include "spells/database/spell_database.h"
#include "spells/spell_icon.h"
#include "tests/support/scene_test.h"
#include "tests/support/test_support.h"
#include "ui/book_spells.h"
#include "ui/combos_menu.h"
#include "ui/skills_menu.h"
#include "ui/tips_menu.h"

using namespace engine;
using Arcwyn::Spells::database::ComboDatabase;
using Arcwyn::Spells::database::SpellDatabase;

namespace {

// Each test gets a fresh world and a log capture of its own. The scenes are registered before the
// test body runs, because Load asks for them by name.
struct BookScenes : ::testing::Test {
    testing_support::TestWorld w;
    LogCapture log;
    void SetUp() override { RegisterAllScenes(w); }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void Load(const std::string& scene) {
        ASSERT_TRUE(w.LoadSceneNow(scene));
        w.Frames(2);
    }
    // A missing object or Text gives a marker such as "<missing CD>", so a comparison fails with
    // the name in its message instead of reading through null.
    std::string TextOf(const std::string& name) const {
        GameObject* o = w.Find(name);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<missing " + name + ">";
    }
    Image* ImageOf(const std::string& name) const {
        GameObject* o = w.Find(name);
        return o ? o->GetComponent<Image>() : nullptr;
    }
    // Invokes the button's handler directly, with no touch involved, so it doesn't show that a
    // finger could reach the button. The frame afterwards lets the screen react before the test
    // looks at it.
    void Click(const std::string& button) {
        GameObject* o = w.Find(button);
        ASSERT_NE(o, nullptr) << button;
        o->GetComponent<Button>()->onClick.Invoke();
        w.Frames(1);
    }
};

TEST_F(BookScenes, TheSpellBookShowsEveryShippedSpellOnceWithItsGestureDrawn) {
    Load("skills");
    auto* menu = w.FindObjectOfType<SkillsMenu>();
    ASSERT_NE(menu, nullptr);
    const SpellDatabase* catalogue = SpellDatabase::Instance();
    ASSERT_NE(catalogue, nullptr);
    ASSERT_EQ(menu->maxSkillCount, static_cast<int32_t>(catalogue->AllSpells().size()));
    EXPECT_EQ(TextOf("SkillName"), catalogue->FindSpellByID(1)->SpellName());

    std::set<std::string> seen;
    // The page number only counts the presses and names the page in a failure; which spell is
    // shown comes from the menu itself.
    for (int32_t page = 1; page <= menu->maxSkillCount; ++page) {
        const auto* spell = menu->CurrentBaseSpell();
        ASSERT_NE(spell, nullptr) << "the shipped ids run from 1 without gaps; missing " << page;
        EXPECT_EQ(TextOf("SkillName"), spell->SpellName());
        EXPECT_FALSE(TextOf("Skill description").empty()) << spell->SpellName();
        // rfind with position 0 can match only at the very start, so this checks the prefix and
        // leaves the number free.
        EXPECT_EQ(TextOf("CD").rfind("CD: ", 0), 0u);
        EXPECT_EQ(TextOf("Gesture"), spell->GestureName());
        EXPECT_FALSE(TextOf("dmgtype").empty());
        EXPECT_TRUE(ImageOf("Skill_Icon")->enabled && ImageOf("Skill_Icon")->sprite) << spell->SpellName();
        EXPECT_TRUE(menu->gestureSketch->enabled && menu->gestureSketch->sprite)
            << "no shipped template draws " << spell->GestureName();
        // The set drops repeats: were one of five spells shown twice in place of another, it would
        // end with four names and the size check below would fail. Shipped spell names must
        // therefore differ.
        seen.insert(spell->SpellName());
        Click("Next");
    }
    EXPECT_EQ(seen.size(), catalogue->AllSpells().size());
    // Skills count from 1: with five spells, five presses go 2, 3, 4, 5 and back to 1.
    EXPECT_EQ(menu->currentSkill, 1) << "a full round of Next comes back to the first spell";
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(BookScenes, TheComboBookHasAnImageForEveryElementOfEveryCombo) {
    Load("combos");
    auto* menu = w.FindObjectOfType<CombosMenu>();
    ASSERT_NE(menu, nullptr);
    const ComboDatabase* combos = ComboDatabase::Instance();
    ASSERT_NE(combos, nullptr);
    ASSERT_FALSE(combos->combos.empty());
    // The menu isn't asked which combo it shows, so its pages must follow the catalogue's order,
    // one press of Next for each.
    for (const auto& combo : combos->combos) {
        EXPECT_EQ(TextOf("SkillName"), combo->ComboName());
        EXPECT_EQ(TextOf("Skill description"), combo->ComboDesc());
        // The rows point at the combo's own lists, which stay in place while the catalogue is
        // loaded.
        const std::pair<std::string, const std::vector<int32_t>*> rows[] = {{"skill_", &combo->ComboChain()},
                                                                          {"cast_", &combo->CastList()}};
        for (const auto& [prefix, ids] : rows) {
            for (size_t i = 0; i < ids->size(); ++i) {
                // Ids are indexed from 0 but slots are named from 1, so the third id of the chain
                // is checked against skill_3.
                Image* image = ImageOf(prefix + std::to_string(i + 1));
                ASSERT_NE(image, nullptr) << prefix << i + 1;
                const auto* spell = SpellDatabase::Instance()->FindSpellByID((*ids)[i]);
                ASSERT_NE(spell, nullptr) << combo->ComboName() << " names spell " << (*ids)[i];
                EXPECT_EQ(image->sprite, Arcwyn::Spells::IconSprite(spell));
                EXPECT_TRUE(image->enabled);
            }
        }
        Click("Next");
    }
    // Unlike the spell book's currentSkill, this index starts at 0, so a full round ends there.
    EXPECT_EQ(menu->currentCombo, 0);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(BookScenes, TheTipsScreenPagesThroughItsTipsOneAtATime) {
    Load("tips");
    auto* menu = w.FindObjectOfType<TipsMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(menu->tips.size(), 5u);
    std::set<std::string> titles;
    for (size_t page = 0; page < menu->tips.size(); ++page) {
        // Gives the change of page half a second to finish before the open windows are counted.
        w.Run(0.5f);
        int open = 0;
        // Each tip adds 1 only if it is both open and active in the hierarchy, so a window left
        // open under an inactive parent doesn't count.
        for (const auto& tip : menu->tips) open += tip->isOpen() && tip->gameObject().activeInHierarchy();
        EXPECT_EQ(open, 1);
        Window* shown = menu->tips[page].get();
        ASSERT_TRUE(shown->isOpen()) << "tip " << page + 1;
        const std::string title = TextOf("Tip Title");  // the only active one is the shown tip's
        EXPECT_FALSE(title.empty());
        titles.insert(title);
        Click("Next");
    }
    // Equal sizes mean that no title was repeated from page to page.
    EXPECT_EQ(titles.size(), menu->tips.size()) << "every tip has a title of its own";
    EXPECT_EQ(menu->currentSkill, 0);
}

TEST_F(BookScenes, BackFromEachScreenOpensTheMenu) {
    for (const char* scene : {"skills", "combos", "tips"}) {
        // Every pass after the first starts from the menu the previous Back opened, so Load has to
        // replace that scene.
        Load(scene);
        Click("Back");
        EXPECT_EQ(w.sceneName(), "Menu") << scene;
    }
}

// A press that arrives after the screen's own component has gone does nothing: the buttons
// hold a handle to it, not its address.
TEST_F(BookScenes, ButtonsOutlivingTheirScreenComponentDoNothing) {
    for (const char* scene : {"combos", "tips"}) {
        Load(scene);
        // The casts give both branches one common type, as the conditional operator needs. A null
        // result stays null through them, so the assertion below still catches a missing menu.
        Component* menu = std::string(scene) == "combos" ? static_cast<Component*>(w.FindObjectOfType<CombosMenu>())
                                                         : static_cast<Component*>(w.FindObjectOfType<TipsMenu>());
        ASSERT_NE(menu, nullptr) << scene;
        // The whole object carrying the component goes, so the buttons must live outside it: Click
        // fails if it can't find them.
        w.Destroy(&menu->gameObject());
        w.Frames(1);
        Click("Next");
        Click("Back");
        // Back would have opened the menu, so an unchanged scene name shows that the press did
        // nothing.
        EXPECT_EQ(w.sceneName(), scene);
    }
}

}  // namespace

// Paged with taps on Next all the way round: every page shows its own combo's icons and
// nothing in the slots past its length (the book holds as many slots as its longest combo).
struct ComboBookByTouch : testing_support::SceneTest {};

TEST_F(ComboBookByTouch, SlotsPastTheShownCombosLengthAreEmpty) {
    ASSERT_TRUE(world.LoadSceneNow("combos"));
    world.Frames(2);
    const ComboDatabase* combos = ComboDatabase::Instance();
    ASSERT_NE(combos, nullptr);
    const size_t pages = combos->combos.size();
    // Two rounds, so each combo is also shown after the others have used the slots: with three
    // combos, page 3 is the first one again, right after the last.
    for (size_t page = 0; page < 2 * pages; ++page) {
        const auto& combo = *combos->combos[page % pages];
        SCOPED_TRACE(combo.ComboName());
        const std::pair<std::string, size_t> rows[] = {{"skill_", combo.ComboChain().size()},
                                                       {"cast_", combo.CastList().size()}};
        for (const auto& [prefix, length] : rows) {
            // The scene is asked how many slots exist: the loop ends at the first number not
            // found, so slots must be numbered without gaps. For a chain of 2 in a book with 4
            // slots, 1 and 2 must be enabled, 3 and 4 disabled.
            for (size_t i = 1;; ++i) {
                GameObject* o = world.Find(prefix + std::to_string(i));
                if (!o) break;
                EXPECT_EQ(o->GetComponent<Image>()->enabled, i <= length) << prefix << i;
            }
        }
        Tap("Next");
    }
}
