// The HUD's talent control: after a choice (or "Later") leaves talent points unspent, it shows the
// points and opens the talent panel again, holding the fight as a level-up does.
#include <gtest/gtest.h>

#include "characters/player.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "modes/survival_motor.h"
#include "modes/talent_manager.h"
#include "tests/support/scene_test.h"

using namespace engine;

namespace {

struct TalentButtonTest : testing_support::SceneTest {
    SurvivalMotor* motor = nullptr;

    void SetUp() override {
        SceneTest::SetUp();
        world.LoadSceneNow("survival");
        motor = SurvivalMotor::Instance.get();
        motor->timeBetweenNextLevel = 0.5f;  // quick level-ups (each level then lasts 2.5 s longer)
    }
    bool PanelOpen() const { return motor->upgradeUI->isOpen(); }
    GameObject* Control() const { return world.Find("TalentButton"); }
    std::string Caption() const { return Control() ? Control()->GetComponentInChildren<Text>()->text : "<hidden>"; }
    void TapAndSettle(const std::string& name) {
        Tap(name);
        WaitForPanel();  // the panel grows in and takes taps
    }
};

TEST_F(TalentButtonTest, ReopensThePanelWhilePointsRemain) {
    world.Run(0.7f);
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(Control(), nullptr);  // not while the panel is up
    WaitForPanel();
    TapAndSettle("CloseTalents");
    EXPECT_EQ(Caption(), "Talents: 1");

    world.Run(3.2f);  // the second level-up: two points
    ASSERT_TRUE(PanelOpen());
    WaitForPanel();
    EXPECT_EQ(TalentManager::Instance->spendablePoints, 2);
    TapAndSettle("Choose1");
    EXPECT_FALSE(PanelOpen());
    EXPECT_FALSE(motor->AIPause());
    EXPECT_EQ(Caption(), "Talents: 1");

    TapAndSettle("TalentButton");
    EXPECT_TRUE(PanelOpen());
    EXPECT_TRUE(motor->AIPause());
    TapAndSettle("Choose2");
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(TalentManager::Instance->spendablePoints, 0);
    EXPECT_EQ(Arcwyn::Characters::Player::Instance->GetUpgradesList().size(), 2u);
    EXPECT_EQ(Control(), nullptr);
}

TEST_F(TalentButtonTest, IsGoneOnceThePlayerHasFallen) {
    world.Run(0.7f);
    WaitForPanel();
    TapAndSettle("CloseTalents");
    ASSERT_NE(Control(), nullptr);
    Arcwyn::Characters::Player::Instance->TakeDamage(500);
    world.Frames(2);
    EXPECT_EQ(Control(), nullptr);
    motor->OpenUpgradeUI();
    EXPECT_FALSE(PanelOpen());
}

}  // namespace
