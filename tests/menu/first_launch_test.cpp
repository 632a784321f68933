// The first Play of a fresh installation offers the tutorial, once, through the menu's own
// controls.
#include <gtest/gtest.h>

#include "engine/platform/prefs.h"
#include "engine/ui/window.h"
#include "tests/support/scene_test.h"
#include "ui/main_menu.h"

using namespace engine;

namespace {

struct FirstLaunch : testing_support::SceneTest {
    void OpenMenu() {
        world.LoadSceneNow("Menu");
        world.Frames(2);
    }
    bool OfferShown() const {
        GameObject* offer = world.Find("TutorialOffer");
        // A missing offer counts as not shown, so the check also works before the window can be
        // found.
        return offer && offer->GetComponent<Window>()->isOpen();
    }
};

// The offer holds back the first Play: the scene is still Menu until the player chooses. Once it
// has been made, Play loads the fight directly.
TEST_F(FirstLaunch, TheFirstPlayOffersTheTutorialAndLaterOnesGoStraightIntoTheFight) {
    OpenMenu();
    EXPECT_FALSE(OfferShown());
    Tap("Play");
    world.Run(0.3f);
    EXPECT_EQ(world.sceneName(), "Menu");
    ASSERT_TRUE(OfferShown());
    Tap("OfferTutorial");
    world.Frames(1);
    EXPECT_EQ(world.sceneName(), "training");

    OpenMenu();
    Tap("Play");
    world.Frames(1);
    EXPECT_EQ(world.sceneName(), "survival");
}

TEST_F(FirstLaunch, JustPlayTakesTheOfferedFightAndTheOfferIsNotMadeAgain) {
    OpenMenu();
    Tap("Play");
    world.Run(0.3f);
    ASSERT_TRUE(OfferShown());
    Tap("OfferPlay");
    world.Frames(1);
    EXPECT_EQ(world.sceneName(), "survival");
    // Reloading the saved settings shows that the answer was stored, not just remembered in
    // memory.
    Prefs::Reload();  // as after a restart
    OpenMenu();
    Tap("Play");
    world.Frames(1);
    EXPECT_EQ(world.sceneName(), "survival");
}

// Opening the training from the menu also settles the offer, so the first Play afterwards goes
// straight to the fight.
TEST_F(FirstLaunch, APlayerWhoFoundTheTutorialIsNotOfferedIt) {
    OpenMenu();
    Tap("More");
    Tap("Training");
    world.Frames(1);
    ASSERT_EQ(world.sceneName(), "training");
    OpenMenu();
    Tap("Play");
    world.Frames(1);
    EXPECT_EQ(world.sceneName(), "survival");
}

}  // namespace
