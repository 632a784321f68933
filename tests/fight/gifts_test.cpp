// Gifts and the draught buttons in the real survival fight, through scripted touches: a gift
// falls in, lies for its time and goes; a tap opens it into the bag; a draught button drinks
// (heals) and then rests as a cooldown button, resting its sibling for the shorter global
// cooldown; the talent panel's point control (AutoUpdate) spends a gift's talent point.
#include <gtest/gtest.h>

#include "characters/player.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "modes/main.h"
#include "modes/survival_motor.h"
#include "modes/talent_manager.h"
#include "scenes/survival_gifts.h"
#include "tests/fight/survival_fight.h"
#include "ui/cool_down.h"
#include "ui/gift_bag.h"
#include "ui/gift_drops.h"

using namespace engine;
using Arcwyn::Characters::Player;
using Arcwyn::UI::GiftBag;
using Arcwyn::UI::GiftDrops;

namespace {

struct Gifts : fight_testing::SurvivalFight {
    GiftDrops& drops() const { return *world.FindObjectOfType<GiftDrops>(); }
    GiftBag& bag() const { return *world.FindObjectOfType<GiftBag>(); }
    // Every gift holds this, from now on.
    void Holding(GiftBag::Content content) { drops().contents = {content}; }
    // Runs until the first gift has landed.
    void UntilTheFirstGiftLies() {
        world.Run(drops().firstSeconds + drops().fallSeconds + 0.1f);
        ASSERT_EQ(drops().Lying().size(), 1u);
    }
    CoolDown& Rest(const char* name) const { return *world.Find(name)->GetComponent<CoolDown>(); }
    float Fill(const char* name) const { return Rest(name).overlay->fillAmount(); }
};

TEST_F(Gifts, AGiftLandsOnTheGroundLiesItsTimeAndGoesUntouched) {
    EXPECT_TRUE(drops().Lying().empty());
    UntilTheFirstGiftLies();
    const Rect lying = ScreenRectOf(*drops().Lying().front());
    EXPECT_GT(lying.y, 50.0f);  // on the grass, above the hint line
    EXPECT_LT(lying.y, 120.0f);
    EXPECT_GE(lying.center().x, drops().fromX * 1280 - 1);
    EXPECT_LE(lying.center().x, drops().toX * 1280 + 1);

    // Paused, its time stands still.
    Tap("PauseButton");
    world.Run(drops().lifeSeconds);
    EXPECT_EQ(drops().Lying().size(), 1u);
    Tap("Resume");
    world.Run(drops().lifeSeconds);
    EXPECT_TRUE(drops().Lying().empty());
    EXPECT_EQ(bag().Count({survival::kMendDraught}) + bag().Count({survival::kHasteDraught}) + bag().Count(GiftBag::kTalentPoint), 0);
}

TEST_F(Gifts, ATapOpensAGiftIntoTheBagAndDrawsNoStroke) {
    Holding({survival::kMendDraught});
    UntilTheFirstGiftLies();
    Tap("Gift(Clone)");
    world.Frames(1);
    EXPECT_TRUE(drops().Lying().empty());
    EXPECT_EQ(world.Find("Gift(Clone)"), nullptr);
    EXPECT_EQ(bag().Count({survival::kMendDraught}), 1);
    EXPECT_TRUE(log.Contains("gift: Mend draught"));
    EXPECT_EQ(Main::Instance->strokeId, -1);  // the tap was the gift's, not a drawing's
    EXPECT_EQ(world.Find("Draught Mend")->GetComponentInChildren<Text>()->text.back(), '1');
}

// A draught button is a cooldown button: a drink rests it 3 s and its sibling 1.5 s; a tap on a
// resting button drinks nothing; an empty one does not answer.
TEST_F(Gifts, ADraughtHealsAndRestsItsButtonAndItsSibling) {
    Player& player = *Player::Instance;
    EXPECT_FALSE(world.Find("Draught Mend")->GetComponent<Button>()->interactable);  // none yet
    bag().Add({survival::kMendDraught});
    bag().Add({survival::kMendDraught});
    bag().Add({survival::kHasteDraught});
    player.TakeDamage(50);
    const float hurt = player.hp;
    world.Frames(1);
    Tap("Draught Mend");
    EXPECT_FLOAT_EQ(player.hp, hurt + 30);  // Mend heals 30
    EXPECT_EQ(bag().Count({survival::kMendDraught}), 1);
    world.Frames(1);
    EXPECT_TRUE(Rest("Draught Mend").IsCoolDown());
    EXPECT_TRUE(Rest("Draught Haste").IsCoolDown());

    world.Run(0.75f);
    EXPECT_NEAR(Fill("Draught Mend"), 0.75f, 0.03f);   // 3 s, a quarter gone
    EXPECT_NEAR(Fill("Draught Haste"), 0.5f, 0.03f);   // 1.5 s, half gone
    Tap("Draught Mend");  // still resting
    EXPECT_FLOAT_EQ(player.hp, hurt + 30);
    EXPECT_EQ(bag().Count({survival::kMendDraught}), 1);

    world.Run(1.0f);  // the sibling is ready again, the drunk one not yet
    EXPECT_FALSE(Rest("Draught Haste").IsCoolDown());
    EXPECT_TRUE(Rest("Draught Mend").IsCoolDown());
    Tap("Draught Haste");
    EXPECT_EQ(bag().Count({survival::kHasteDraught}), 0);
    EXPECT_TRUE(log.Contains("draught: Haste"));
    world.Frames(1);
    EXPECT_GT(Fill("Draught Mend"), 0.0f);  // kept its own longer rest

    world.Run(3.1f);
    Tap("Draught Mend");
    EXPECT_FLOAT_EQ(player.hp, std::min(hurt + 60, 100.0f));
    EXPECT_EQ(bag().Count({survival::kMendDraught}), 0);
    world.Frames(1);
    EXPECT_FALSE(world.Find("Draught Mend")->GetComponent<Button>()->interactable);
}

// The talent panel's point control is AutoUpdate: a point more and new offers. It answers while a
// gift brought a point, and the HUD's talent control points to the panel while one waits.
TEST_F(Gifts, ThePointControlSpendsAGiftsTalentPointThroughAutoUpdate) {
    Holding(GiftBag::kTalentPoint);
    UntilTheFirstGiftLies();
    Tap("Gift(Clone)");
    world.Frames(2);
    EXPECT_TRUE(world.Find("TalentButton"));  // a point waits in the bag
    EXPECT_EQ(bag().Count(GiftBag::kTalentPoint), 1);

    SurvivalMotor& motor = *SurvivalMotor::Instance;
    world.Run(motor.levelTimer() + 0.6f);  // the level rises: the panel opens with its point
    ASSERT_TRUE(motor.AIPause());
    TalentManager& talents = *TalentManager::Instance;
    ASSERT_EQ(talents.spendablePoints, 1);
    const int draws = talents.drawCount();
    Tap("GiftPoint");
    EXPECT_EQ(talents.spendablePoints, 2);
    EXPECT_EQ(talents.drawCount(), draws + 1);  // new offers
    EXPECT_EQ(bag().Count(GiftBag::kTalentPoint), 0);
    world.Frames(1);
    Tap("GiftPoint");  // no gift left: nothing
    EXPECT_EQ(talents.spendablePoints, 2);
    EXPECT_EQ(world.FindIncludingInactive("TalentPoints")->GetComponent<Text>()->text, "Talent points left:2");
}

}  // namespace
