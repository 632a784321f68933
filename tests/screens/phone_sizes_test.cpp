// Every screen around the fight measured as a phone shows it, at 16:9, 19.5:9, 20:9 and 21:9 (the
// browser canvas takes the phone's own aspect between 16:9 and 21:9). On a 6-inch 20:9 phone held
// sideways the screen is 62.5 mm tall and the canvas 720 units high, so every
// touch target must be at least 9 mm (104 units) on its short side and every text at least
// 2.5 mm (29 units) high. Besides the sizes: every touch target lies on the screen and clear of
// the others, every text fits its rectangle, and nothing outside an open panel is drawn over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/prefs.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"
#include "engine/ui/window.h"
#include "characters/enemy/enemy.h"
#include "modes/journey/level_choice.h"
#include "modes/journey/level_goal.h"
#include "modes/journey/shop_catalogue.h"
#include "modes/survival_motor.h"
#include "modes/talent_manager.h"
#include "scenes/viewer_bar.h"
#include "services/leaderboard/leaderboard_handler.h"
#include "services/player_data/purchases_handler.h"
#include "tests/support/scene_test.h"
#include "tests/support/stub_server.h"
#include "ui/daily_panel.h"
#include "ui/training_ui.h"

using namespace engine;
using testing_support::SceneTest;

namespace {

constexpr float kScreenMm = 62.5f;
constexpr float kTouchMm = 9.0f;
constexpr float kTextMm = 2.5f;

struct PhoneSizes;

struct View {
    std::string name;
    const char* scene;
    std::function<void(PhoneSizes&)> open;  // after the scene's first frames
};

struct Case {
    View view;
    int width;  // of a 720-pixel-high screen
};

// The board as the server gives it: an entry whose run is verified (it has Watch), and one not.
const char* kBoard =
    R"({"current_season":1,"matches":[{"match_id":"mid0123456789abcdef0123456789abcdef","username":"Thumbs","score":"1840","run":"verified"},)"
    R"({"match_id":"mid0123456789abcdef0123456789abcde0","username":"Second","score":"900","run":"pending"}]})";

void PrintTo(const Case& c, std::ostream* os) { *os << c.view.name << " at " << c.width << "x720"; }

struct Drawn {
    GameObject* object;
    Rect rect;   // on the screen, clipped by the scroll lists around it
    Vec2 scale;  // pixels per canvas unit
};

bool Holds(const GameObject& ancestor, const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

float Area(const Rect& r) { return r.width > 0 && r.height > 0 ? r.width * r.height : 0.0f; }

struct PhoneSizes : SceneTest, ::testing::WithParamInterface<Case> {
    client_testing::StubServer board{[](const httplib::Request&, httplib::Response& res) {
        res.set_content(kBoard, "application/json");
    }};
    client_testing::SilentServer silent;  // takes the connection and never answers
    std::vector<Drawn> drawn;  // what shows, in drawing order

    using SceneTest::FramesUntil;
    using SceneTest::TextOf;
    using SceneTest::world;
    void Press(const std::string& name) { Tap(name); }
    viewer_bar::Bar BuildViewerBar() { return viewer_bar::Build(world); }
    bool Shown(const char* object) { return world.Find(object) != nullptr; }
    void Show(const char* window) { world.FindIncludingInactive(window)->GetComponent<Window>()->Show(); }
    void AddLearnedRow(const std::string& spell) {
        world.FindObjectOfType<TrainingUI>()->AddGestureToView(world.dataDir + "/" + spell + ".xml", spell, nullptr);
    }

    void SetUp() override {
        SceneTest::SetUp();
        Screen::SetSize(GetParam().width, 720);
        const bool offline = GetParam().view.name.find("offline") != std::string::npos;
        const bool loading = GetParam().view.name.find("loading") != std::string::npos;
        const std::string local = "http://127.0.0.1:";
        const std::string path = "/wp-json/leaderboard/v1/";
        const client_testing::ScopedEnv url{"ARCWYN_LEADERBOARD_URL",
                                            offline   ? local + std::to_string(client_testing::ClosedPort()) + path
                                            : loading ? local + std::to_string(silent.port()) + path
                                                      : board.base()};
        world.LoadSceneNow(GetParam().view.scene);
        world.Frames(3);
        // The board comes in its own time; the loading view measures the screen while it waits.
        if (const auto* handler = world.FindObjectOfType<LeaderboardHandler>(); handler && !loading) {
            ASSERT_TRUE(FramesUntil([handler] { return !handler->downloading(); }));
        }
        GetParam().view.open(*this);
        WaitForPanel();  // panels finish growing in and take taps
        ForEachUiNode(world, [&](const UiNode& node) {
            if (node.group.alpha < 0.01f) return;
            const Rect shown = node.frame.rect.Intersect(node.clip);
            if (Area(shown) > 0) drawn.push_back({node.object, shown, node.frame.scale});
        });
    }

    float Millimetres(float pixels) const { return pixels * kScreenMm / static_cast<float>(Screen::height()); }

    // The controls a thumb reaches: those a touch in the middle of their shown part lands on.
    // A control under an open panel (behind its dim) is not one; one under anything else is
    // reported as covered.
    std::vector<const Drawn*> Targets() const {
        std::vector<const Drawn*> targets;
        for (const Drawn& d : drawn) {
            const Button* button = d.object->GetComponent<Button>();
            const bool target = (button && button->enabled && button->IsInteractable()) || d.object->GetComponent<InputField>();
            if (!target) continue;
            const GameObject* hit = EventSystem::RaycastUi(d.rect.center());
            if (hit && Holds(*d.object, *hit)) {
                targets.push_back(&d);
                continue;
            }
            const GameObject* panel = hit ? OpenWindowHolding(*hit) : nullptr;
            EXPECT_TRUE(panel && !Holds(*panel, *d.object)) << d.object->name << " is covered by " << (hit ? hit->name : "nothing");
        }
        return targets;
    }

    static const GameObject* OpenWindowHolding(const GameObject& object) {
        for (const Transform* t = &object.transform(); t; t = t->parent())
            if (const Window* w = t->gameObject().GetComponent<Window>(); w && w->isOpen()) return &t->gameObject();
        return nullptr;
    }
};

std::vector<View> Views() {
    std::vector<View> views = {
        {"the menu", "Menu", [](PhoneSizes&) {}},
        {"the menu's second page", "Menu", [](PhoneSizes& t) { t.Press("More"); }},
        {"the menu's settings", "Menu", [](PhoneSizes& t) { t.Press("Settings"); }},
        {"the rating prompt", "Menu", [](PhoneSizes& t) { t.Show("RatePrompt"); }},
        {"the spell book", "skills", [](PhoneSizes&) {}},
        {"the learning screen with drawings", "skills",
         [](PhoneSizes& t) {
             t.Press("Record");
             t.AddLearnedRow("Fireball");
             t.AddLearnedRow("Glacier Spike");  // the longest name
         }},
        {"the combo book", "combos", [](PhoneSizes&) {}},
        {"the tutorial", "training", [](PhoneSizes&) {}},
        {"the leaderboard", "Leaderboard", [](PhoneSizes&) {}},
        {"the leaderboard offline", "Leaderboard", [](PhoneSizes&) {}},
        {"the leaderboard loading", "Leaderboard", [](PhoneSizes&) {}},
        // The viewer answers the player's touches on its bar itself (the run's own pass it by):
        // measured as the thumb meets it.
        {"the viewer's bar over a fight", "survival",
         [](PhoneSizes& t) {
             const viewer_bar::Bar bar = t.BuildViewerBar();
             bar.group->blocksRaycasts = true;
             bar.clock->text = "12:34 / 56:07";
         }},
        {"the journey", "journey", [](PhoneSizes&) {}},
        {"the level select", "journey", [](PhoneSizes& t) { t.Press("PlayButton"); }},
        {"the character window", "journey", [](PhoneSizes& t) { t.Press("CharacterButton"); }},
        {"the shop", "journey", [](PhoneSizes& t) { t.Press("ShopButton"); }},
        {"the shop refusing a purchase", "journey",
         [](PhoneSizes& t) {
             t.Press("ShopButton");
             t.world.Run(0.6f);              // the window grows in
             t.Press("Buy giants_heart");  // a new record has no gold
             EXPECT_EQ(t.TextOf("Shop Message"), "Not enough gold: Giant's Heart costs 250 and you have 0.");
         }},
        {"the character window with the whole shop", "journey",
         [](PhoneSizes& t) {
             auto& owned = t.world.FindObjectOfType<PurchasesHandler>()->Purchases()->owned;
             for (const auto& item : Arcwyn::Maps::ShopCatalogue::Instance()->items) owned.push_back(item->id);
             t.Press("CharacterButton");
         }},
        {"the menu with yesterday's winner", "Menu",
         [](PhoneSizes& t) {
             EXPECT_TRUE(t.FramesUntil([&] { return t.TextOf("Daily Winner") == "Yesterday's winner:\nThumbs, 1840"; }));
             // The longest a name can be (24 of the widest letters), and a score to match.
             t.world.Find("Daily Winner")->GetComponent<Text>()->text =
                 "Yesterday's winner:\n" + DailyPanel::WinnerLine(std::string(24, 'W'), "99999", 29, 360);
         }},
        {"a boss map's journey fight", "ingamefight",
         [](PhoneSizes& t) {
             Arcwyn::Maps::ChooseLevel(12);  // the shipped journey's last map ends with a boss
             t.world.LoadSceneNow(Arcwyn::Maps::kFightScene);
             t.world.Frames(3);
             EXPECT_EQ(t.TextOf("Goal Boss"), "then the boss");
         }},
        {"a boss map's journey fight when the boss comes", "ingamefight",
         [](PhoneSizes& t) {
             Arcwyn::Maps::ChooseLevel(12);
             t.world.LoadSceneNow(Arcwyn::Maps::kFightScene);
             t.world.Frames(3);
             const LevelGoal* goal = t.world.FindObjectOfType<LevelGoal>();
             for (int i = 0; i < goal->map()->zombiAmount; ++i) {
                 SurvivalMotor::Instance->SpawnEnemy();
                 t.world.Frames(1);
                 for (auto* enemy : t.world.FindObjectsOfType<Arcwyn::Characters::Enemy::Enemy>())
                     if (!enemy->IsDead() && !enemy->Boss) enemy->Die();
                 t.world.Frames(1);
             }
             EXPECT_TRUE(goal->bossCame());
             EXPECT_EQ(t.TextOf("Goal Boss"), "Demon Lord");
         }},
        {"the journey fight's talent panel", "ingamefight",
         [](PhoneSizes& t) {
             TalentManager::Instance->spendablePoints = 1;
             SurvivalMotor::Instance->OpenUpgradeUI();
             EXPECT_TRUE(t.Shown("UpgradeUI"));
         }},
        {"the journey fight's victory panel", "ingamefight", [](PhoneSizes& t) { t.Show("Victory"); }},
        {"the journey fight's game-over panel", "ingamefight", [](PhoneSizes& t) { t.Show("GameOver"); }},
    };
    for (int tip = 1; tip <= 8; ++tip)
        views.push_back({"tip " + std::to_string(tip), "tips", [tip](PhoneSizes& t) {
                             for (int i = 1; i < tip; ++i) t.Press("Next");
                         }});
    return views;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const View& v : Views())
        for (const int width : {1280, 1560, 1600, 1680}) cases.push_back({v, width});
    return cases;
}

// Also: a panel over a dim asks its question alone; while it is open, no control outside it answers.
TEST_P(PhoneSizes, TouchTargetsAreThumbSizedOnTheScreenAndApart) {
    const std::vector<const Drawn*> targets = Targets();
    ASSERT_FALSE(targets.empty()) << "every screen has a way on";
    std::vector<const GameObject*> modal;
    for (const Drawn& d : drawn) {
        const Window* window = d.object->GetComponent<Window>();
        const Transform* dim = d.object->transform().Find("Dim");
        if (window && window->isOpen() && dim && ScreenRectOf(dim->gameObject()).Contains({0, 0})) modal.push_back(d.object);
    }
    for (const Drawn* target : targets) {
        const bool inside = std::any_of(modal.begin(), modal.end(), [&](const GameObject* m) { return Holds(*m, *target->object); });
        EXPECT_TRUE(modal.empty() || inside) << target->object->name << " answers beside the open panel";
    }
    const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    for (size_t i = 0; i < targets.size(); ++i) {
        const Drawn& a = *targets[i];
        const Rect whole = ScreenRectOf(*a.object);
        EXPECT_GE(Millimetres(std::min(whole.width, whole.height)), kTouchMm)
            << a.object->name << ": " << whole.width << "×" << whole.height << " px";
        EXPECT_GE(Area(whole.Intersect(screen)), Area(whole) - 1) << a.object->name << " runs off the screen";
        for (size_t j = i + 1; j < targets.size(); ++j)
            EXPECT_LE(Area(a.rect.Intersect(targets[j]->rect)), 1.0f) << a.object->name << " overlaps " << targets[j]->object->name;
    }
}

TEST_P(PhoneSizes, TextsAreReadableAndFitTheirRectangles) {
    int measured = 0;
    for (const Drawn& d : drawn) {
        const Text* text = d.object->GetComponent<Text>();
        if (!text || !text->enabled || text->text.empty() || text->color.a < 0.01f) continue;
        ++measured;
        const std::string what = d.object->name + " \"" + text->text + "\"";
        EXPECT_GE(Millimetres(static_cast<float>(text->fontSize) * d.scale.y), kTextMm) << what;
        // The rectangle and the text's extent in canvas units; a line may reach a little past
        // the rectangle's height (the font's line gap), never a whole line more.
        const Rect r = ScreenRectOf(*d.object);
        const Vec2 box{r.width / d.scale.x, r.height / d.scale.y};
        const std::string& font = text->font.empty() ? Fonts::DefaultPath() : text->font;
        const Vec2 extent = Fonts::Measure(font, text->fontSize, text->text, text->wrap ? static_cast<int>(box.x) : 0);
        EXPECT_LE(extent.x, box.x + 2) << what << " is wider than its " << box.x << " units";
        EXPECT_LE(extent.y, box.y + 0.3f * static_cast<float>(text->fontSize)) << what << " is taller than its " << box.y << " units";
    }
    EXPECT_GT(measured, 0);
}

TEST_P(PhoneSizes, NothingOutsideAnOpenPanelIsDrawnOverIt) {
    for (size_t i = 0; i < drawn.size(); ++i) {
        const Window* window = drawn[i].object->GetComponent<Window>();
        if (!window || !window->isOpen()) continue;
        const GameObject& panel = *drawn[i].object;
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            const GameObject& later = *drawn[j].object;
            const auto* graphic = later.GetComponent<Graphic>();
            if (Holds(panel, later) || !graphic || !graphic->enabled) continue;
            if (const Text* text = later.GetComponent<Text>(); text && text->text.empty()) continue;
            EXPECT_LE(Area(drawn[i].rect.Intersect(drawn[j].rect)), 1.0f) << later.name << " is drawn over " << panel.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PhoneSizes, ::testing::ValuesIn(Cases()), [](const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char c : info.param.view.name)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name + "At" + std::to_string(info.param.width) + "x720";
});

// The sky behind a screen reaches every edge of a wide phone (no bars, and nothing of what is
// under it showing at the sides).
struct Backdrop : SceneTest, ::testing::WithParamInterface<std::tuple<const char*, int>> {};

TEST_P(Backdrop, FillsTheScreen) {
    Screen::SetSize(std::get<1>(GetParam()), 720);
    world.LoadSceneNow(std::get<0>(GetParam()));
    world.Frames(2);
    const GameObject* sky = world.Find("Background");
    ASSERT_NE(sky, nullptr);
    const Rect r = ScreenRectOf(*sky);
    EXPECT_LE(r.x, 0.0f);
    EXPECT_LE(r.y, 0.0f);
    EXPECT_GE(r.x + r.width, static_cast<float>(Screen::width()));
    EXPECT_GE(r.y + r.height, static_cast<float>(Screen::height()));
}

INSTANTIATE_TEST_SUITE_P(Screens, Backdrop,
                         ::testing::Combine(::testing::Values("Menu", "skills", "combos", "Leaderboard", "tips"),
                                            ::testing::Values(1280, 1560, 1600, 1680)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, int>>& info) {
                             return std::string(std::get<0>(info.param)) + "At" + std::to_string(std::get<1>(info.param)) + "x720";
                         });

}  // namespace
