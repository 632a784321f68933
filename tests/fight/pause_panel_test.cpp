// The fight's pause panel, played through the real input path in both fight scenes: the pause
// control, Escape (the phone's Back key) and the panel's own buttons.
#include <gtest/gtest.h>

#include "characters/player.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "game/settings.h"
#include "modes/fight_driver.h"
#include "modes/survival_motor.h"
#include "tests/support/scene_test.h"
#include "ui/pause_menu.h"

using namespace engine;
using Arcwyn::UI::PauseMenu;

namespace {

// The parameter is the scene name handed to LoadSceneNow, so every test below runs once in
// "survival" and once in "ingamefight" and may rely only on what both scenes have.
struct PausePanel : testing_support::SceneTest, ::testing::WithParamInterface<const char*> {
    PauseMenu* menu = nullptr;

    void SetUp() override {
        SceneTest::SetUp();
        world.LoadSceneNow(GetParam());
        world.Frames(3);
        menu = world.FindObjectOfType<PauseMenu>();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // menu without checking it.
        ASSERT_NE(menu, nullptr);
    }
    // A whole key press, with the down and the up in frames of their own. The release matters: one
    // test presses Escape three times, and each press has to begin with the key up.
    void PressEscape() {
        Input::Script().NextFrame().KeyDown(KeyCode::Escape);
        world.Frames(1);
        Input::Script().NextFrame().KeyUp(KeyCode::Escape);
        world.Frames(1);
    }
    // True only when the driver's flag is set and the time scale is zero. It turns false as soon
    // as either is cleared, and a scene without a driver, such as the menu, counts as not paused.
    bool Paused() const {
        const FightDriver* d = world.FindObjectOfType<FightDriver>();
        return d && d->pause && Time::timeScale() == 0;
    }
    std::string TextOf(const std::string& name) const {
        GameObject* o = world.Find(name);
        const Text* t = o ? o->GetComponentInChildren<Text>() : nullptr;
        // The marker text makes a failed comparison name the object that was not found, where a
        // null pointer would crash the test.
        return t ? t->text : "<missing " + name + ">";
    }
};

TEST_P(PausePanel, ThePauseControlHoldsTheFightUntilResume) {
    Tap("PauseButton");
    WaitForPanel();  // the panel grows in, in unscaled time
    EXPECT_TRUE(menu->isOpen());
    EXPECT_TRUE(Paused());
    const float gameTime = Time::time();
    world.Frames(30);
    EXPECT_EQ(Time::time(), gameTime);

    Tap("Resume");
    world.Frames(20);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(world.Find("PausePanel"), nullptr);
    EXPECT_FALSE(Paused());
    world.Frames(10);
    EXPECT_GT(Time::time(), gameTime);
}

TEST_P(PausePanel, EscapeOpensItStepsBackFromSettingsAndResumes) {
    PressEscape();
    WaitForPanel();
    ASSERT_TRUE(menu->isOpen());
    EXPECT_TRUE(Paused());

    Tap("Settings");
    world.Frames(20);
    EXPECT_TRUE(menu->showsSettings());
    EXPECT_NE(world.Find("Setting Shape hints"), nullptr);
    EXPECT_EQ(world.Find("Resume"), nullptr);

    PressEscape();  // back to the first page, still paused
    world.Frames(20);
    EXPECT_FALSE(menu->showsSettings());
    EXPECT_NE(world.Find("Resume"), nullptr);
    EXPECT_TRUE(Paused());

    PressEscape();
    world.Frames(20);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FALSE(Paused());
}

// Menu asks first; Leave then leaves the fight, with time running in the menu.
TEST_P(PausePanel, MenuAsksFirstAndLeaveLeavesTheFightWithTimeRunning) {
    Tap("PauseButton");
    WaitForPanel();
    Tap("PauseMenuButton");
    WaitForPanel();
    EXPECT_EQ(world.sceneName(), GetParam()) << "one tap does not leave";
    EXPECT_TRUE(menu->asksToLeave());
    EXPECT_TRUE(Paused());
    EXPECT_EQ(TextOf("Leave Line"), PauseMenu::kLeaveWithoutScore);
    EXPECT_EQ(world.Find("EndRun"), nullptr) << "no score to send";
    Tap("LeaveFight");
    world.Frames(2);
    EXPECT_EQ(world.sceneName(), "Menu");
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// With a score the question offers to end the run, which ends as a fall ends: into the game-over
// panel, where the score is sent. Keep playing and Escape go back to the first page.
TEST_P(PausePanel, WithAScoreTheQuestionOffersToEndTheRunIntoTheGameOverPanel) {
    Arcwyn::Characters::Player::Instance->score = 120;
    Tap("PauseButton");
    WaitForPanel();
    Tap("PauseMenuButton");
    WaitForPanel();
    EXPECT_EQ(TextOf("Leave Line"), PauseMenu::LeaveWithScore(120));
    ASSERT_NE(world.Find("EndRun"), nullptr);
    Tap("KeepPlaying");
    WaitForPanel();
    EXPECT_NE(world.Find("Resume"), nullptr);
    EXPECT_TRUE(Paused());
    Tap("PauseMenuButton");
    WaitForPanel();
    PressEscape();
    WaitForPanel();
    EXPECT_NE(world.Find("Resume"), nullptr) << "Escape steps back from the question";

    Tap("PauseMenuButton");
    WaitForPanel();
    Tap("EndRun");
    WaitForPanel();
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FALSE(Paused());
    EXPECT_EQ(world.sceneName(), GetParam());
    EXPECT_TRUE(Arcwyn::Characters::Player::Instance->IsDead());
    EXPECT_NE(world.Find("Submit"), nullptr) << "the game-over panel, with its Send";
    EXPECT_EQ(TextOf("Yourscore"), "Your score: 120");
}

TEST_P(PausePanel, TheShapeHintSwitchIsKeptInThePreferences) {
    EXPECT_TRUE(Arcwyn::Settings::kShapeHints.Get());  // on for a new player
    PressEscape();
    WaitForPanel();
    Tap("Settings");
    WaitForPanel();
    EXPECT_EQ(TextOf("Shape hints Value"), "On");
    Tap("Shape hints Value");
    EXPECT_EQ(TextOf("Shape hints Value"), "Off");
    Prefs::Reload();  // as on the next start of the game
    EXPECT_FALSE(Arcwyn::Settings::kShapeHints.Get());
    Tap("Shape hints Value");
    EXPECT_EQ(TextOf("Shape hints Value"), "On");
    EXPECT_TRUE(Arcwyn::Settings::kShapeHints.Get());
}

TEST_P(PausePanel, StaysShutOnceThePlayerHasFallen) {
    // Far more frames than the fall needs go by before the key press, so Escape meets a fight that
    // is already over.
    Arcwyn::Characters::Player::Instance->TakeDamage(200);
    world.Frames(20);
    PressEscape();
    world.Frames(20);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FALSE(Paused());
}

INSTANTIATE_TEST_SUITE_P(BothFights, PausePanel, ::testing::Values("survival", "ingamefight"));

}  // namespace
