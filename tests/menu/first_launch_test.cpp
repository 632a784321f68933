// A fresh installation: Play goes straight into the survival fight, and the menu points to the
// tutorial with a marked control beside Play until the tutorial has been played once.
#include <gtest/gtest.h>

#include "engine/platform/prefs.h"
#include "modes/training_motor.h"
#include "tests/support/scene_test.h"

using namespace engine;

namespace {

struct FirstLaunch : testing_support::SceneTest {
    void OpenMenu() {
        world.LoadSceneNow("Menu");
        world.Frames(2);
    }
    bool MarkShown() const {
        const GameObject* mark = world.FindIncludingInactive("TutorialMark");
        return mark && mark->activeInHierarchy();
    }
};

TEST_F(FirstLaunch, PlayOpensTheSurvivalFightOnTheFirstLaunch) {
    ASSERT_FALSE(Prefs::HasKey(TrainingMotor::kPlayedKey));
    OpenMenu();
    EXPECT_TRUE(MarkShown());
    Tap("Play");
    world.Frames(1);
    EXPECT_EQ(world.sceneName(), "survival");
}

TEST_F(FirstLaunch, TheTutorialIsPointedToUntilItHasBeenPlayedOnce) {
    OpenMenu();
    ASSERT_TRUE(MarkShown());
    Tap("Tutorial");
    world.Frames(1);
    ASSERT_EQ(world.sceneName(), "training");
    OpenMenu();  // left before the first practice enemy came: not played yet
    EXPECT_TRUE(MarkShown());

    Tap("Tutorial");
    world.Frames(1);
    world.Run(TrainingMotor::kFirstMobSeconds + 0.5f);
    Prefs::Reload();  // as after a restart
    OpenMenu();
    EXPECT_FALSE(MarkShown());
    Tap("Play");
    world.Frames(1);
    EXPECT_EQ(world.sceneName(), "survival");
}

TEST_F(FirstLaunch, ATutorialPlayedFromTheSecondPageCountsToo) {
    OpenMenu();
    Tap("More");
    Tap("Training");
    world.Frames(1);
    ASSERT_EQ(world.sceneName(), "training");
    world.Run(TrainingMotor::kFirstMobSeconds + 0.5f);
    OpenMenu();
    EXPECT_FALSE(MarkShown());
}

}  // namespace
