// The survival fight measured as a phone shows it, at 16:9, 19.5:9, 20:9 and 21:9. On a 6-inch 20:9 phone
// held sideways the screen is 62.5 mm tall, and the game's 720 pixels span that height; so every
// touch target must be at least 9 mm on its short side and every text at least 2.5 mm high. The
// HUD is measured on its own and with each panel open in turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/player.h"
#include "engine/platform/application.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "modes/survival_motor.h"
#include "modes/talent_manager.h"
#include "spells/database/spell_database.h"
#include "spells/database/spell_upgrade_database.h"
#include "spells/spell_upgrade.h"
#include "tests/support/scene_test.h"
#include "ui/pause_menu.h"

using namespace engine;

namespace {

// One pixel is about 0.087 mm, so at 720 pixels high a 9 mm target needs at least 104 pixels and a
// 2.5 mm text at least 29.
constexpr float kMillimetresPerPixel = 62.5f / 720.0f;
constexpr float kTouchMm = 9.0f;
constexpr float kTextMm = 2.5f;

// The name ends up in the test's name and in failure messages. open is a plain function pointer,
// so the lambdas that fill it cannot capture and reach the scene through the World they are given
// or through singletons.
struct View {
    const char* name;
    void (*open)(World&);
};

// Neither lookup is checked, so the name must belong to an object in the loaded scene that carries
// a Window.
void OpenWindow(World& w, const char* name) {
    w.FindIncludingInactive(name)->GetComponent<Window>()->Show();
}

// Names must stay different once reduced to letters and digits, because the test names are built
// from them and GoogleTest rejects duplicates.
const View kViews[] = {
    {"the HUD with the talent control", [](World&) { TalentManager::Instance->spendablePoints = 2; }},
    {"the talent panel", [](World& w) { OpenWindow(w, "UpgradeUI"); }},
    {"the game-over panel", [](World& w) { OpenWindow(w, "GameOver"); }},
    {"the pause panel", [](World& w) { w.FindObjectOfType<Arcwyn::UI::PauseMenu>()->Open(); }},
    {"the question before leaving",
     [](World& w) {
         // The score has to be there before the question is built: with points to send it also
         // offers to end the run, so the fuller set of buttons gets measured.
         Arcwyn::Characters::Player::Instance->score = 40;
         auto* menu = w.FindObjectOfType<Arcwyn::UI::PauseMenu>();
         menu->Open();
         menu->Menu();
     }},
    {"the settings page",
     [](World& w) {
         auto* menu = w.FindObjectOfType<Arcwyn::UI::PauseMenu>();
         menu->Open();
         menu->ShowSettings();
     }},
};

struct Case {
    View view;
    int width;  // of a 720-pixel-high screen
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the same namespace
// as Case. Without it a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.view.name << " at " << c.width << "x720"; }

struct PhoneSizes : testing_support::SceneTest, ::testing::WithParamInterface<Case> {
    // Order matters here: platform and screen size are set before the scene loads, and the view
    // opens only after a few frames have let the scene start.
    void SetUp() override {
        Application::SetMobilePlatform(true);  // the advert control too
        SceneTest::SetUp();
        Screen::SetSize(GetParam().width, 720);
        world.LoadSceneNow("survival");
        // The flag is global and outlives this fixture's world, so it is put back as soon as the
        // scene has loaded.
        Application::SetMobilePlatform(false);
        world.Frames(3);
        GetParam().view.open(world);
        world.Run(0.5f);  // panels finish growing in
    }
};

// Crosses the six views with four widths, 24 cases in all. At 720 high, 1280 is 16:9, 1560 is
// 19.5:9, 1600 is 20:9 and 1680 is 21:9.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const View& v : kViews)
        for (const int width : {1280, 1560, 1600, 1680}) cases.push_back({v, width});
    return cases;
}

TEST_P(PhoneSizes, TouchTargetsAndTextsAreBigEnough) {
    std::vector<GameObject*> targets;
    for (Button* b : world.FindObjectsOfType<Button>()) targets.push_back(&b->gameObject());
    for (InputField* f : world.FindObjectsOfType<InputField>()) targets.push_back(&f->gameObject());
    int measured = 0;
    for (GameObject* target : targets) {
        // Controls of closed panels are still in the scene but cannot be touched, so they are
        // neither judged nor counted.
        if (!target->activeInHierarchy()) continue;
        const Rect r = ScreenRectOf(*target);
        const float shortSide = std::min(r.width, r.height) * kMillimetresPerPixel;
        EXPECT_GE(shortSide, kTouchMm) << target->name << ": " << r.width << "×" << r.height << " px";
        ++measured;
    }
    // Keeps the loop from passing merely because it found nothing to measure.
    EXPECT_GE(measured, 2) << "the cast and pause controls at least";
    for (Text* text : world.FindObjectsOfType<Text>()) {
        if (!text->gameObject().activeInHierarchy()) continue;
        // Font size is in canvas units, and the object's vertical scale turns it into pixels. At
        // scale 1, size 29 gives 2.52 mm and passes, while 28 gives 2.43 mm and fails.
        const float height = static_cast<float>(text->fontSize) * UiScaleOf(text->gameObject()).y * kMillimetresPerPixel;
        EXPECT_GE(height, kTextMm) << text->gameObject().name << " \"" << text->text << "\"";
    }
}

// The first-time hint under the field: readable even by its capitals (0.73 of the font's size),
// on the screen, clear of the cast and pause controls, and no stop for a drawing that starts on it.
struct Hint : testing_support::SceneTest, ::testing::WithParamInterface<int> {};

TEST_P(Hint, ReadsOnTheGroundClearOfTheControls) {
    Screen::SetSize(GetParam(), 720);
    world.LoadSceneNow("survival");
    world.Frames(3);
    GameObject* hint = world.Find("Hint");
    ASSERT_NE(hint, nullptr);
    const Text* text = hint->GetComponent<Text>();
    const Vec2 scale = UiScaleOf(*hint);
    // Stricter than the check on other texts: at scale 1 the capitals of size 40 measure 2.54 mm
    // and pass, those of size 39 only 2.47 mm.
    EXPECT_GE(0.73f * static_cast<float>(text->fontSize) * scale.y * kMillimetresPerPixel, kTextMm);
    const Rect r = ScreenRectOf(*hint);
    // A wrap width of 0 measures the text as a single unwrapped line.
    EXPECT_LE(Fonts::Measure(Fonts::DefaultPath(), text->fontSize, text->text, 0).x * scale.x, r.width) << "the line fits";
    EXPECT_GE(r.x, 0.0f);
    EXPECT_GE(r.y, 0.0f);
    EXPECT_LE(r.x + r.width, static_cast<float>(Screen::width()));
    for (const char* control : {"CastButton", "PauseButton"}) {
        const Rect overlap = r.Intersect(ScreenRectOf(*world.Find(control)));
        EXPECT_LE(overlap.width * overlap.height, 0.0f) << control;
    }
    // The hint must let touches through: with no UI object hit at its centre, a stroke begun there
    // can reach the field.
    const GameObject* under = EventSystem::RaycastUi(r.center());
    EXPECT_EQ(under, nullptr) << "a drawing starting on the hint is stopped by " << (under ? under->name : "");
}

// Every talent of the catalogue, as its card shows it: its name on one line and its text
// within its rectangle, which ends a gap above the card's Choose control.
struct TalentCards : testing_support::SceneTest, ::testing::WithParamInterface<int> {};

TEST_P(TalentCards, EveryTalentsTextFitsAboveChoose) {
    Screen::SetSize(GetParam(), 720);
    world.LoadSceneNow("survival");
    world.Frames(3);
    TalentManager& talents = *TalentManager::Instance;
    OpenWindow(world, "UpgradeUI");
    world.Run(0.5f);
    // Compares in canvas units, dividing the pixel rectangle by the scale because Measure works
    // from the unscaled font size: 300 pixels at scale 1.5 are 200 units. Wrapping text is
    // measured at that width, so overflow shows as height; other text is measured as one line and
    // overflows sideways.
    auto fits = [](const Text& text, const std::string& what) {
        const Rect r = ScreenRectOf(text.gameObject());
        const Vec2 scale = UiScaleOf(text.gameObject());
        const Vec2 box{r.width / scale.x, r.height / scale.y};
        const Vec2 extent = Fonts::Measure(Fonts::DefaultPath(), text.fontSize, text.text, text.wrap ? static_cast<int>(box.x) : 0);
        // Two units of slack are allowed in width, none in height.
        EXPECT_LE(extent.x, box.x + 2) << what << " \"" << text.text << "\" is wider than its " << box.x << " units";
        EXPECT_LE(extent.y, box.y) << what << " \"" << text.text << "\" is taller than its " << box.y << " units";
    };
    const Rect choose = ScreenRectOf(*world.Find("Choose1"));
    int shown = 0;
    for (const auto& upgrade : SpellUpgradeDatabase::Instance()->upgradeList) {
        // Puts the talent straight into the first slot instead of waiting for it to be offered,
        // then redraws the cards. The slot only borrows the pointer; the database keeps ownership.
        talents.slot1 = {Arcwyn::Spells::database::SpellDatabase::Instance()->FindSpellByID(upgrade->spellID), upgrade.get()};
        talents.DisplaySlots();
        const Text& desc = *talents.UIslot1->slot.desc;
        fits(*talents.UIslot1->slot.name, upgrade->name + "'s name");
        fits(desc, upgrade->name + "'s text");
        // Screen y grows upwards, so the text's y is its bottom edge and yMax is the top of
        // Choose. The gap of 8 canvas units is scaled to pixels like the rectangles.
        EXPECT_GE(ScreenRectOf(desc.gameObject()).y, choose.yMax() + 8 * UiScaleOf(desc.gameObject()).y)
            << upgrade->name << "'s text reaches down to Choose";
        ++shown;
    }
    // An empty or barely loaded catalogue would otherwise pass unnoticed.
    EXPECT_GT(shown, 10);
}

INSTANTIATE_TEST_SUITE_P(Survival, TalentCards, ::testing::Values(1280, 1560, 1600, 1680),
                         [](const ::testing::TestParamInfo<int>& info) { return "At" + std::to_string(info.param) + "x720"; });

INSTANTIATE_TEST_SUITE_P(Survival, Hint, ::testing::Values(1280, 1560, 1600, 1680),
                         [](const ::testing::TestParamInfo<int>& info) { return "At" + std::to_string(info.param) + "x720"; });

// GoogleTest allows only letters, digits and underscores in these names, so spaces and hyphens are
// dropped: "the talent panel" at 1280 becomes "thetalentpanelAt1280x720".
INSTANTIATE_TEST_SUITE_P(Survival, PhoneSizes, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* c = info.param.view.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name + "At" + std::to_string(info.param.width) + "x720";
                         });

}  // namespace
