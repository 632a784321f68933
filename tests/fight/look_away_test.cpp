// The fight holds still when the player looks away, in both fight scenes: the app sent to the
// background (the page hidden) and the player looking away (the window without the focus, the
// phone turned upright) open the pause panel as the pause control does; the fight's clock stands
// for as long as the player is away, and the panel waits on return (its recording:
// tests/replay/look_away_replay_test.cpp).
#include <gtest/gtest.h>

#include <tuple>

#include "characters/player.h"
#include "engine/core/time.h"
#include "modes/fight_driver.h"
#include "tests/support/scene_test.h"
#include "ui/pause_menu.h"

using namespace engine;
using Arcwyn::UI::PauseMenu;

namespace {

enum class Away { Background, LookingAway };

struct LookAway : testing_support::SceneTest, ::testing::WithParamInterface<std::tuple<const char*, Away>> {
    PauseMenu* menu = nullptr;
    void SetUp() override {
        SceneTest::SetUp();
        world.LoadSceneNow(std::get<0>(GetParam()));
        world.Run(2.0f);
        menu = world.FindObjectOfType<PauseMenu>();
        ASSERT_NE(menu, nullptr);
    }
    void Leave(bool away) {
        if (std::get<1>(GetParam()) == Away::Background) world.NotifyApplicationPause(away);
        else world.NotifyApplicationFocus(!away);
    }
    bool Paused() const {
        const FightDriver* d = world.FindObjectOfType<FightDriver>();
        return d && d->pause && Time::timeScale() == 0;
    }
};

TEST_P(LookAway, TheFightStandsStillAndThePausePanelWaitsOnReturn) {
    Leave(true);
    EXPECT_TRUE(menu->isOpen()) << "at once: a hidden page draws no further frame";
    EXPECT_TRUE(Paused());
    const double clock = world.time().time;
    world.Run(10.0f);  // ten seconds away
    EXPECT_EQ(world.time().time, clock);
    Leave(false);
    world.Run(1.0f);
    EXPECT_TRUE(menu->isOpen()) << "the panel waits for the player";
    EXPECT_EQ(world.time().time, clock);
    Tap("Resume");
    world.Run(0.5f);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_GT(world.time().time, clock);
}

TEST_P(LookAway, AFallenPlayerKeepsTheGameOverPanel) {
    Arcwyn::Characters::Player::Instance->TakeDamage(100000);
    world.Run(0.5f);
    Leave(true);
    EXPECT_FALSE(menu->isOpen());
}

INSTANTIATE_TEST_SUITE_P(BothFights, LookAway,
                         ::testing::Combine(::testing::Values("survival", "ingamefight"),
                                            ::testing::Values(Away::Background, Away::LookingAway)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, Away>>& info) {
                             return std::string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == Away::Background ? "InTheBackground" : "LookingAway");
                         });

}  // namespace
