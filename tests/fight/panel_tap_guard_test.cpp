// A stray tap does not answer a panel that has just come up over the fight: the talent panel at a
// level-up and the game-over panel at the fall ignore presses for a moment after they open (also
// one held past that moment), and a stroke that ends on a control does not press it. Played
// through the real input path in the survival scene.
#include <gtest/gtest.h>

#include "characters/player.h"
#include "engine/core/game_object.h"
#include "engine/ui/window.h"
#include "modes/survival_motor.h"
#include "modes/talent_manager.h"
#include "tests/fight/survival_fight.h"
#include "ui/tap_guard.h"

using namespace engine;
using T = InputEvent::Type;

namespace {

constexpr float kGuard = Arcwyn::UI::TapGuard::kSeconds;

struct PanelTapGuard : fight_testing::SurvivalFight {
    Vec2 CentreOf(const char* name) const { return ScreenRectOf(*world.Find(name)).center(); }
    // The survival driver's level-up: the talent panel opens with a point to spend.
    void LevelUp() {
        world.Run(SurvivalMotor::Instance->levelTimer() + 0.05f);
        ASSERT_TRUE(SurvivalMotor::Instance->upgradeUI->isOpen());
    }
    int Points() const { return TalentManager::Instance->spendablePoints; }
};

TEST_F(PanelTapGuard, TheTalentPanelIgnoresATapAsItOpensAndAnswersOneAMomentLater) {
    LevelUp();
    ASSERT_EQ(Points(), 1);
    Tap("Choose1");  // the finger was on its way to draw
    EXPECT_EQ(Points(), 1);
    EXPECT_TRUE(SurvivalMotor::Instance->upgradeUI->isOpen());

    // A press that began in the first moment does not click when it lifts after it.
    Touch(T::TouchDown, CentreOf("Choose1"));
    world.Run(kGuard);
    Touch(T::TouchUp, CentreOf("Choose1"));
    EXPECT_EQ(Points(), 1);

    // Nor does a stroke that starts beside the control and ends on it.
    Touch(T::TouchDown, CentreOf("Choose1") + Vec2{0, 160});
    Touch(T::TouchMove, CentreOf("Choose1") + Vec2{0, 80});
    Touch(T::TouchUp, CentreOf("Choose1"));
    EXPECT_EQ(Points(), 1);

    Tap("Choose1");  // a tap meant for it
    EXPECT_EQ(Points(), 0);
    EXPECT_EQ(Arcwyn::Characters::Player::Instance->GetUpgradesList().size(), 1u);
}

TEST_F(PanelTapGuard, TheGameOverPanelKeepsTheRunOnATapAtTheFall) {
    Arcwyn::Characters::Player::Instance->TakeDamage(100000);
    world.Frames(2);
    ASSERT_NE(world.Find("Restart"), nullptr);
    Tap("Restart");
    Tap("Menu");
    world.Frames(2);
    EXPECT_EQ(world.sceneName(), "survival");
    EXPECT_TRUE(Arcwyn::Characters::Player::Instance->IsDead()) << "still the fallen run's panel";

    WaitForPanel();
    Tap("Menu");
    world.Frames(2);
    EXPECT_EQ(world.sceneName(), "Menu");
}

}  // namespace
