// The survival fight measured as a phone shows it. On a 6-inch 20:9 phone held sideways the
// screen is 62.5 mm tall, and the game's 720 pixels at 1280×720 span that height; so every touch
// target must be at least 9 mm on its short side and every text at least 2.5 mm high. The HUD is
// measured on its own and with each panel open in turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/player.h"
#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "modes/survival_motor.h"
#include "modes/talent_manager.h"
#include "tests/support/scene_test.h"
#include "ui/pause_menu.h"

using namespace engine;

namespace {

constexpr float kMillimetresPerPixel = 62.5f / 720.0f;
constexpr float kTouchMm = 9.0f;
constexpr float kTextMm = 2.5f;

struct View {
    const char* name;
    void (*open)(World&);
};

void OpenWindow(World& w, const char* name) {
    w.FindIncludingInactive(name)->GetComponent<Window>()->Show();
}

const View kViews[] = {
    {"the HUD with the talent control", [](World&) { TalentManager::Instance->spendablePoints = 2; }},
    {"the talent panel", [](World& w) { OpenWindow(w, "UpgradeUI"); }},
    {"the game-over panel", [](World& w) { OpenWindow(w, "GameOver"); }},
    {"the pause panel", [](World& w) { w.FindObjectOfType<Arcwyn::UI::PauseMenu>()->Open(); }},
    {"the settings page",
     [](World& w) {
         auto* menu = w.FindObjectOfType<Arcwyn::UI::PauseMenu>();
         menu->Open();
         menu->ShowSettings();
     }},
};

struct PhoneSizes : testing_support::SceneTest, ::testing::WithParamInterface<View> {
    void SetUp() override {
        Application::SetMobilePlatform(true);  // the advert control too
        SceneTest::SetUp();
        world.LoadSceneNow("survival");
        Application::SetMobilePlatform(false);
        world.Frames(3);
        GetParam().open(world);
        world.Run(0.5f);  // panels finish growing in
    }
};

TEST_P(PhoneSizes, TouchTargetsAndTextsAreBigEnough) {
    std::vector<GameObject*> targets;
    for (Button* b : world.FindObjectsOfType<Button>()) targets.push_back(&b->gameObject());
    for (InputField* f : world.FindObjectsOfType<InputField>()) targets.push_back(&f->gameObject());
    int measured = 0;
    for (GameObject* target : targets) {
        if (!target->activeInHierarchy()) continue;
        const Rect r = ScreenRectOf(*target);
        const float shortSide = std::min(r.width, r.height) * kMillimetresPerPixel;
        EXPECT_GE(shortSide, kTouchMm) << target->name << ": " << r.width << "×" << r.height << " px";
        ++measured;
    }
    EXPECT_GE(measured, 2) << "the cast and pause controls at least";
    for (Text* text : world.FindObjectsOfType<Text>()) {
        if (!text->gameObject().activeInHierarchy()) continue;
        const float height = static_cast<float>(text->fontSize) * UiScaleOf(text->gameObject()).y * kMillimetresPerPixel;
        EXPECT_GE(height, kTextMm) << text->gameObject().name << " \"" << text->text << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Survival, PhoneSizes, ::testing::ValuesIn(kViews),
                         [](const ::testing::TestParamInfo<View>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
