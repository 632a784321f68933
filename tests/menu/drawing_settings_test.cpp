// The drawing settings on the menu's Settings window: the chosen matching is lit, quick cast
// switches on and off, and both are there again after a restart.
#include <gtest/gtest.h>

#include "engine/platform/prefs.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gesture/cast_settings.h"
#include "tests/support/scene_test.h"

using namespace engine;
using Arcwyn::Gestures::Strictness;

namespace {

struct DrawingSettings : testing_support::SceneTest {
    void OpenSettings() {
        world.LoadSceneNow("Menu");
        world.Frames(2);
        Tap("Settings");
        world.Run(0.3f);
    }
    bool Lit(const char* button) const {
        return world.Find(button)->GetComponent<Image>()->sprite == Sprite::Load("sprites/hud/button_gold.png");
    }
    std::string QuickCastShown() const { return world.Find("QuickCast")->transform().Find("Label")->gameObject().GetComponent<Text>()->text; }
};

TEST_F(DrawingSettings, TheChosenMatchingIsLitAndQuickCastSwitchesAndBothSurviveARestart) {
    OpenSettings();
    EXPECT_TRUE(Lit("MatchNormal"));
    EXPECT_FALSE(Lit("MatchStrict"));
    EXPECT_EQ(QuickCastShown(), "Off");

    Tap("MatchRelaxed");
    Tap("QuickCast");
    EXPECT_TRUE(Lit("MatchRelaxed"));
    EXPECT_FALSE(Lit("MatchNormal"));
    EXPECT_EQ(QuickCastShown(), "On");
    EXPECT_EQ(Arcwyn::Gestures::SavedStrictness(), Strictness::Relaxed);
    EXPECT_TRUE(Arcwyn::Gestures::QuickCastOn());

    Prefs::Reload();  // as after a restart
    OpenSettings();
    EXPECT_TRUE(Lit("MatchRelaxed"));
    EXPECT_EQ(QuickCastShown(), "On");
    Tap("QuickCast");
    EXPECT_EQ(QuickCastShown(), "Off");
    EXPECT_FALSE(Arcwyn::Gestures::QuickCastOn());
}

}  // namespace
