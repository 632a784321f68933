// The "Left-handed" setting in both fight scenes, through the real scenes: CAST, pause, the
// talent control and the HUD (health, score, cooldown icons, the journey's goal) take the other
// side of the screen, each the mirror image of where it stands for the right hand, still on the
// screen and apart; switched in the pause panel's Settings page, the fight changes at once.
#include <gtest/gtest.h>

#include <tuple>

#include "engine/platform/prefs.h"
#include "engine/render/screen.h"
#include "engine/ui/text.h"
#include "game/constants.h"
#include "game/settings.h"
#include "modes/talent_manager.h"
#include "tests/support/scene_test.h"
#include "ui/handed_layout.h"

using namespace engine;

namespace {

const char* const kMirrored[] = {"CastButton", "PauseButton", "Health", "Score Plate",
                                 Arcwyn::Constant::Constants::MY_CD_CONTAINER, "TalentButton"};

struct LeftHanded : testing_support::SceneTest, ::testing::WithParamInterface<std::tuple<const char*, int>> {
    const char* Scene() const { return std::get<0>(GetParam()); }
    float Width() const { return static_cast<float>(std::get<1>(GetParam())); }
    void Load() {
        Screen::SetSize(std::get<1>(GetParam()), 720);
        world.LoadSceneNow(Scene());
        world.Frames(3);
        TalentManager::Instance->spendablePoints = 1;  // the talent control shows
        world.Frames(2);
    }
    Rect RectOf(const std::string& name) const {
        GameObject* o = world.Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? ScreenRectOf(*o) : Rect{};
    }
    std::vector<std::string> Pieces() const {
        std::vector<std::string> names(std::begin(kMirrored), std::end(kMirrored));
        for (const char* optional : {"Goal Plate", "Draught Mend", "Draught Haste"})
            if (world.Find(optional)) names.push_back(optional);
        return names;
    }
};

TEST_P(LeftHanded, EveryControlTakesTheMirrorImageOfItsPlace) {
    Load();
    std::vector<Rect> right;
    for (const std::string& name : Pieces()) right.push_back(RectOf(name));
    EXPECT_GT(RectOf("CastButton").x, Width() / 2) << "CAST under the right thumb by default";

    Arcwyn::Settings::kLeftHanded.Set(true);
    Load();
    const std::vector<std::string> pieces = Pieces();
    ASSERT_EQ(pieces.size(), right.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Rect r = RectOf(pieces[i]);
        EXPECT_NEAR(r.x, Width() - right[i].xMax(), 0.5f) << pieces[i];
        EXPECT_NEAR(r.y, right[i].y, 0.5f) << pieces[i];
        EXPECT_NEAR(r.width, right[i].width, 0.5f) << pieces[i];
        EXPECT_GE(r.x, 0.0f) << pieces[i];
        EXPECT_LE(r.xMax(), Width()) << pieces[i];
        for (size_t j = 0; j < i; ++j) {
            const Rect o = r.Intersect(RectOf(pieces[j]));
            EXPECT_LE(o.width * o.height, 0.0f) << pieces[i] << " overlaps " << pieces[j];
        }
    }
    EXPECT_LT(RectOf("CastButton").xMax(), Width() / 2) << "CAST under the left thumb";
}

TEST_P(LeftHanded, ThePausePanelsSwitchChangesTheFightAtOnce) {
    Load();
    const Rect right = RectOf("CastButton");
    Tap("PauseButton");
    WaitForPanel();
    Tap("Settings");
    WaitForPanel();
    Tap("Left-handed Value");
    EXPECT_EQ(world.Find("Left-handed Value")->GetComponentInChildren<Text>()->text, "On");
    EXPECT_TRUE(Arcwyn::Settings::kLeftHanded.Get());
    EXPECT_NEAR(RectOf("CastButton").x, Width() - right.xMax(), 0.5f);
    Prefs::Reload();  // kept for the next start
    EXPECT_TRUE(Arcwyn::Settings::kLeftHanded.Get());
    Tap("Left-handed Value");
    EXPECT_NEAR(RectOf("CastButton").x, right.x, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(BothFights, LeftHanded,
                         ::testing::Combine(::testing::Values("survival", "ingamefight"), ::testing::Values(1280, 1560, 1680)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, int>>& info) {
                             return std::string(std::get<0>(info.param)) + "At" + std::to_string(std::get<1>(info.param)) + "x720";
                         });

}  // namespace
