/*
 * Checks how the talent manager fills in description texts, shows its two offers and spends points
 * on them. The fixture connects it to a player, a survival motor and an upgrade panel with two
 * slot views. The motor's level decides which kind of upgrade is offered, and the player's upgrade
 * list records what was taken. A successful choice adds to that list, takes a point, draws new
 * offers and closes the panel, whose close-finished event ends the motor's pause. Tests reroll
 * first, so that the slots hold offers.
 */
#include "modes/talent_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "characters/player.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "modes/survival_motor.h"
#include "spells/base_spells.h"
#include "spells/database/spell_database.h"
#include "spells/spell_upgrade.h"
#include "tests/support/test_support.h"

namespace {

using Arcwyn::Characters::Player;

TEST(DescFilter, FillsEveryPlaceholderInOrder) {
    Arcwyn::Spells::Attack spell;
    spell.SetSpellName("Fireball");
    SpellUpgrade upgrade;
    upgrade.name = "Hotter Flames";
    upgrade.value = 5;
    upgrade.damageTypeValue = 2.5f;
    upgrade.rainWaves = 3;
    upgrade.rainDens = 4;
    upgrade.triggerChance = 25;
    upgrade.multiShotCount = 2;
    const TalentManager::KVP offer{&spell, &upgrade};

    // Whole numbers appear without decimals, {chance} brings its own percent sign, and braces that
    // name no placeholder stay as they are.
    const struct {
        const char* desc;
        const char* shown;
    } cases[] = {
        {"{value} and {value} more for {name}!", "5 and 5 more for Fireball!"},
        {"No placeholders here {}", "No placeholders here {}"},
        {"{u_name}: +{d_value} fire", "Hotter Flames: +2.5 fire"},
        {"{waves} waves of {dens}, {chance} of the time", "3 waves of 4, 25% of the time"},
        {"{multi} more shots", "2 more shots"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TalentManager::DescFilter(c.desc, offer), c.shown) << c.desc;

    // Text put in by an earlier step is filled by the later ones, not the other way round.
    spell.SetSpellName("Bolt {value}");
    upgrade.name = "Of {name}";
    // {name} is filled first and gives "Bolt {value}", which the later value step turns into "Bolt
    // 5". {u_name} is filled after the name step, so the "{name}" it brings in stays.
    EXPECT_EQ(TalentManager::DescFilter("{name} / {u_name}", offer), "Bolt 5 / Of {name}");

    // 0.1 has no exact float value, so this makes sure that the text shows the short form and not
    // a long tail of digits.
    upgrade.value = 0.1f;
    upgrade.triggerChance = 12.5f;
    EXPECT_EQ(TalentManager::DescFilter("{value} {chance}", offer), "0.1 12.5%");
}

class TalentManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetLogToStderr(false);
        // The offers come from this database; without it the tests below would have nothing to
        // draw, so the setup stops here.
        ASSERT_NE(Arcwyn::Spells::database::SpellDatabase::Instance(), nullptr);
        world.Build([&] {
            player = world.CreateObject("Player(Clone)")->AddComponent<Player>();
            engine::GameObject* panelObj = world.CreateObject("UpgradePanel");
            panel = panelObj->AddComponent<engine::Window>();
            motor = world.CreateObject("Survival")->AddComponent<SurvivalMotor>();
            // The motor must know the panel, or the end of its closing animation could not lift
            // the pause.
            motor->upgradeUI = panel;
            talents = world.CreateObject("Talents")->AddComponent<TalentManager>();
            talents->talentPoints = world.CreateObject("Points", &panelObj->transform())->AddComponent<engine::Text>();
            talents->UIslot1 = MakeSlotView("Slot1", panelObj);
            talents->UIslot2 = MakeSlotView("Slot2", panelObj);
        });
        world.Frames(1);
        motor->SetAIPause(true);  // no spawning or levelling while we test the panel
        // Level 3 draws repeatable upgrades. Tests that need unique ones set another level
        // themselves.
        motor->SetLevel(3);
    }

    // Builds the icon, name and description that DisplaySlots writes to, all as children of the
    // view, so that hiding the view hides them too.
    UISlotMono* MakeSlotView(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* view = world.CreateObject(name, &parent->transform());
        auto* slot = view->AddComponent<UISlotMono>();
        slot->slot.spellImg = world.CreateObject(name + " icon", &view->transform())->AddComponent<engine::Image>();
        slot->slot.name = world.CreateObject(name + " name", &view->transform())->AddComponent<engine::Text>();
        slot->slot.desc = world.CreateObject(name + " desc", &view->transform())->AddComponent<engine::Text>();
        return slot;
    }

    // Looks for this very upgrade object by address, not for one with the same name.
    bool Holds(const SpellUpgrade* upgrade) const {
        const auto& held = player->GetUpgradesList();
        return std::find(held.begin(), held.end(), upgrade) != held.end();
    }

    testing_support::TestWorld world;
    Player* player = nullptr;
    engine::Window* panel = nullptr;
    SurvivalMotor* motor = nullptr;
    TalentManager* talents = nullptr;
};

TEST_F(TalentManagerTest, DisplayShowsNameTextIconAndPoints) {
    EXPECT_EQ(TalentManager::Instance.get(), talents);
    talents->spendablePoints = 2;
    talents->RerollUpgradeables();
    talents->DisplaySlots();
    // Pairs each view with its own offer, so that two swapped views would be noticed.
    for (const auto& [view, offer] : {std::pair{talents->UIslot1.get(), talents->slot1},
                                      std::pair{talents->UIslot2.get(), talents->slot2}}) {
        ASSERT_NE(offer.spellUpgrade, nullptr);
        ASSERT_NE(offer.spell, nullptr);
        // An offer joins an upgrade to the spell it belongs to, and the spell ID is the link
        // between them.
        EXPECT_EQ(offer.spell->ID(), offer.spellUpgrade->spellID);
        EXPECT_EQ(view->slot.name->text, offer.spellUpgrade->name);
        EXPECT_EQ(view->slot.desc->text, TalentManager::DescFilter(offer.spellUpgrade->description, offer));
        // A brace left over would mean that a description from the database uses a placeholder the
        // filter does not know.
        EXPECT_EQ(view->slot.desc->text.find('{'), std::string::npos) << view->slot.desc->text;
        const auto* icon = offer.spell->Icon()->GetComponent<engine::SpriteRenderer>();
        EXPECT_EQ(view->slot.spellImg->sprite, icon->sprite);
        // If both sprites were null, the comparison above would pass on its own.
        EXPECT_NE(view->slot.spellImg->sprite, nullptr);
    }
    EXPECT_EQ(talents->talentPoints->text, "Talent points left:2");
}

TEST_F(TalentManagerTest, ChooseTakesTheOfferSpendsAPointAndClosesThePanel) {
    talents->spendablePoints = 1;
    talents->RerollUpgradeables();
    // Remembered before choosing, because Choose draws again and overwrites the slot.
    SpellUpgrade* offered = talents->slot2.spellUpgrade;
    const int draws = talents->drawCount();
    engine::LogCapture log;

    talents->Choose("2");
    EXPECT_TRUE(Holds(offered));
    EXPECT_TRUE(log.Contains(offered->name));
    EXPECT_EQ(talents->spendablePoints, 0);
    EXPECT_EQ(talents->talentPoints->text, "Talent points left:0");
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(talents->drawCount(), draws + 1);  // fresh offers at once

    // A second quick press finds no point and changes nothing.
    const SpellUpgrade* nextOffer = talents->slot1.spellUpgrade;
    // The first choice has already drawn new offers, so slot 1 is filled here; it is the missing
    // point that makes this press do nothing.
    talents->Choose("1");
    EXPECT_EQ(player->GetUpgradesList().size(), 1u);
    EXPECT_EQ(talents->spendablePoints, 0);
    EXPECT_EQ(talents->slot1.spellUpgrade, nextOffer);
    EXPECT_EQ(talents->drawCount(), draws + 1);

    // Closing takes time, and the pause set up by the fixture is lifted only at the end of it.
    world.Run(0.5f);
    EXPECT_FALSE(motor->AIPause());  // the panel's close-finished event ended the pause
}

TEST_F(TalentManagerTest, ChooseWithNoPointsLeavesThePanelOpen) {
    talents->RerollUpgradeables();
    // A copy of the offer, so that a redraw by Choose would show up in the comparison.
    const TalentManager::KVP before = talents->slot1;
    talents->Choose("1");
    EXPECT_TRUE(player->GetUpgradesList().empty());
    EXPECT_TRUE(panel->isOpen());
    EXPECT_EQ(talents->slot1.spellUpgrade, before.spellUpgrade);
}

TEST_F(TalentManagerTest, UnknownSlotSpendsThePointAndTakesNothing) {
    talents->spendablePoints = 1;
    talents->RerollUpgradeables();
    // No slot is called "3". The point is gone all the same, unlike with a known slot whose offer
    // is empty.
    talents->Choose("3");
    EXPECT_TRUE(player->GetUpgradesList().empty());
    EXPECT_EQ(talents->spendablePoints, 0);
}

TEST_F(TalentManagerTest, EmptySecondOfferIsHiddenAndCostsNothing) {
    talents->spendablePoints = 1;
    talents->RerollUpgradeables();
    // Stands for a draw that found a single eligible upgrade and left the second offer null.
    talents->slot2 = {};
    talents->DisplaySlots();
    EXPECT_TRUE(talents->UIslot1->gameObject().activeSelf());
    EXPECT_FALSE(talents->UIslot2->gameObject().activeSelf());
    talents->Choose("2");
    EXPECT_EQ(talents->spendablePoints, 1);
    EXPECT_TRUE(panel->isOpen());

    // A view hidden earlier has to be switched on again once its slot has an offer.
    talents->RerollUpgradeables();
    talents->DisplaySlots();
    EXPECT_TRUE(talents->UIslot2->gameObject().activeSelf());
}

TEST_F(TalentManagerTest, RerollsKeepPointsAndTheLevelRule) {
    talents->spendablePoints = 2;
    // Level 10 draws unique upgrades, which is what makes the held one drop out of later draws.
    motor->SetLevel(10);
    // A unique upgrade taken earlier is never offered again.
    talents->RerollUpgradeables();
    SpellUpgrade* taken = talents->slot1.spellUpgrade;
    player->AddToUpgradesList(taken);
    for (int i = 0; i < 40; ++i) {
        // Alternates the two reroll entry points, so both are held to the same rules: no point
        // spent, and no held unique offered.
        if (i % 2) talents->RerollReroll();
        else talents->RerollFromAD();
        EXPECT_EQ(talents->spendablePoints, 2);
        for (const SpellUpgrade* offer : {talents->slot1.spellUpgrade, talents->slot2.spellUpgrade}) {
            ASSERT_NE(offer, nullptr);
            EXPECT_FALSE(offer->canHaveMultipleTimes);
            EXPECT_NE(offer, taken);
        }
    }
    EXPECT_EQ(talents->talentPoints->text, "Talent points left:2");

    motor->SetLevel(21);
    // AutoUpdate adds a point, from 2 to 3, and draws again for the current level. Level 21 calls
    // for repeatables, so the unique offers from level 10 must be gone.
    talents->AutoUpdate();
    EXPECT_EQ(talents->spendablePoints, 3);
    EXPECT_EQ(talents->talentPoints->text, "Talent points left:3");
    EXPECT_TRUE(talents->slot1.spellUpgrade->canHaveMultipleTimes);
    EXPECT_TRUE(talents->slot2.spellUpgrade->canHaveMultipleTimes);
}

TEST_F(TalentManagerTest, RepeatableHeldUpgradeCanBeTakenAgain) {
    talents->spendablePoints = 1;
    talents->RerollUpgradeables();
    SpellUpgrade* offer = talents->slot1.spellUpgrade;
    ASSERT_TRUE(offer->canHaveMultipleTimes);
    // The player gets the offered upgrade once by hand, so choosing the same offer must bring its
    // count in the list to 2.
    player->AddToUpgradesList(offer);
    talents->Choose("1");
    EXPECT_EQ(std::count(player->GetUpgradesList().begin(), player->GetUpgradesList().end(), offer), 2);
}

}  // namespace
