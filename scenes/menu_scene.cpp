// "Menu": the main menu. Page one starts a run, the day's challenge beside it, and opens the
// leaderboard; page two holds the other screens that this build has. The rating prompt waits
// hidden until the menu asks for it.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/scene_api.h"
#include "engine/core/scene_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/window.h"
#include "game/sound_cues.h"
#include "scenes/hud_kit.h"
#include "scenes/settings_section.h"
#include "scenes/ui_kit.h"
#include "modes/daily_challenge.h"
#include "ui/daily_panel.h"
#include "ui/main_menu.h"

using namespace engine;
using hud_kit::kTouch;
using ui_kit::Layout;

namespace {

constexpr const char* kButton = "sprites/hud/button_blue.png";
constexpr const char* kPrimary = "sprites/hud/button_gold.png";

GameObject* Page(World& w, Transform& parent, const std::string& name, bool visible) {
    GameObject* page = ui_kit::Panel(w, parent, name);
    auto* group = page->AddComponent<CanvasGroup>();
    group->alpha = visible ? 1.0f : 0.0f;
    group->interactable = visible;
    group->blocksRaycasts = visible;
    return page;
}

// A question over the menu (the rating prompt): a framed window over a dim that keeps the menu's
// buttons from being pressed while it is up. Hidden when built.
GameObject* Prompt(World& w, Transform& canvas, const std::string& name, Vec2 size) {
    GameObject* prompt = ui_kit::Panel(w, canvas, name, {{0.5f, 0.5f}, {0, 0}, size});
    ui_kit::Picture(w, prompt->transform(), "Dim", "", {}, {0, 0, 0, 0.55f})->gameObject().GetComponent<RectTransform>()->Stretch(-2000);
    prompt->AddComponent<CanvasGroup>();
    prompt->AddComponent<Window>();
    ui_kit::Picture(w, prompt->transform(), "Frame", "sprites/hud/panel.png", {{0.5f, 0.5f}, {0, 0}, size});
    prompt->SetActive(false);
    return prompt;
}

// Beside Play, until the tutorial has been played once: a marked control that opens it, with a
// line that says what it teaches. Play itself always starts the fight.
template <class Call>
GameObject* BuildTutorialMark(World& w, Transform& page, Call call, float playY) {
    const Vec2 size{300, kTouch};
    GameObject* mark = ui_kit::Panel(w, page, "TutorialMark", {{0.5f, 0.5f}, {380 / 2.0f + 40 + size.x / 2, playY}, size});
    ui_kit::TextButton(w, mark->transform(), "Tutorial", "Tutorial", kButton, {{0.5f, 0.5f}, {0, 0}, size},
                       call(&MainMenu::Training), 34);
    Text* tag = ui_kit::Label(w, mark->transform(), "Tutorial Tag", "NEW", 29, {{1.0f, 1.0f}, {10, 18}, {92, 40}, {1.0f, 1.0f}},
                              TextAnchor::MiddleCenter, Color::Rgb(255, 226, 120));
    tag->outlineWidth = 2;
    tag->raycastTarget = false;
    Text* line = ui_kit::Label(w, mark->transform(), "Tutorial Line", "Which spell beats\neach enemy,\nand how to draw it", 29,
                               {{0.5f, 0.0f}, {0, -6}, {360, 108}, {0.5f, 1.0f}}, TextAnchor::UpperCenter, Color::Rgb(255, 236, 180));
    line->outlineWidth = 2;
    line->raycastTarget = false;
    return mark;
}

// The daily challenge, left of Play as the tutorial's mark is right of it: its control, the
// player's best of today and yesterday's winner under it.
void BuildDailyCorner(World& w, Transform& page, float playY) {
    const Vec2 size{300, kTouch};
    GameObject* corner = ui_kit::Panel(w, page, "DailyCorner", {{0.5f, 0.5f}, {-(380 / 2.0f + 40 + size.x / 2), playY}, size});
    ui_kit::TextButton(w, corner->transform(), "Daily", "Daily", kButton, {{0.5f, 0.5f}, {0, 0}, size},
                       [] { Arcwyn::Daily::Play(); }, 36);
    auto* panel = corner->AddComponent<DailyPanel>();
    auto line = [&](const char* name, float y, float height) {
        Text* text = ui_kit::Label(w, corner->transform(), name, "", 29, {{0.5f, 0.0f}, {0, y}, {360, height}, {0.5f, 1.0f}},
                                   TextAnchor::UpperCenter, Color::Rgb(255, 236, 180));
        text->outlineWidth = 2;
        return text;
    };
    panel->bestLine = line("Daily Best", -6, 38);
    panel->winnerLine = line("Daily Winner", -44, 72);  // a long name takes two lines
}

// The player's settings (sound, shape hints): the fight pause panel's settings section in a
// window over the menu, opened from the top right corner.
void BuildSettingsWindow(World& w, Transform& canvas) {
    // The corner button goes first, so that the open window's dim covers it.
    auto window = std::make_shared<Ref<Window>>();
    ui_kit::TextButton(w, canvas, "Settings", "Settings", kButton, {{1.0f, 1.0f}, {-20, -16}, {240, kTouch}, {1.0f, 1.0f}}, [window] {
        if (Window* win = window->get()) win->Show();
    });
    // Tall enough for every row of the section (four lines of two) without scrolling.
    Window* panel = hud_kit::Panel(w, canvas, "SettingsWindow", {1220, 704});
    *window = panel;
    ui_kit::Label(w, panel->transform(), "SettingsWindow Title", "Settings", 48, {{0.5f, 1}, {0, -22}, {600, 64}, {0.5f, 1}},
                  TextAnchor::MiddleCenter, hud_kit::kGold);
    settings_section::Build(w, panel->transform(), {{0.5f, 1}, {0, -90}, {1170, settings_section::HeightOfEveryRow()}, {0.5f, 1}});
    hud_kit::Button(w, panel->transform(), "Settings Close", "Close", "button_blue", {{0.5f, 0}, {0, 20}, {360, kTouch}, {0.5f, 0}},
                    [window] {
                        if (Window* win = window->get()) win->Close();
                    },
                    36);
}

void BuildMenu(World& w) {
    Arcwyn::Sound::MenuMusic();
    GameObject* canvas = ui_kit::Canvas(w, "Canvas");
    ui_kit::Backdrop(w, canvas->transform(), "Background", "sprites/scenery/background.png");
    ui_kit::Label(w, canvas->transform(), "Title", "Arcwyn", 96, {{0.5f, 1.0f}, {0, -120}, {900, 130}});
    ui_kit::Label(w, canvas->transform(), "Subtitle", "Draw a shape, cast a spell", 30, {{0.5f, 1.0f}, {0, -200}, {900, 50}},
                  TextAnchor::MiddleCenter, Color::Rgb(255, 236, 180));

    GameObject* menuObject = w.CreateObject("MainMenu");
    auto* menu = menuObject->AddComponent<MainMenu>();
    // Buttons hold the menu by handle: a press after it is gone does nothing.
    const Ref<MainMenu> handle(menu);
    auto call = [handle](void (MainMenu::*operation)()) {
        return [handle, operation] {
            if (MainMenu* m = handle.get()) (m->*operation)();
        };
    };

    // Page one: a column of three under the title.
    const Vec2 buttonSize{380, kTouch};
    constexpr float kPitch = kTouch + 18;
    GameObject* page1 = Page(w, canvas->transform(), "Menu1", true);
    constexpr float kPlayY = 24;
    ui_kit::TextButton(w, page1->transform(), "Play", "Play", kPrimary, {{0.5f, 0.5f}, {0, kPlayY}, buttonSize}, call(&MainMenu::Play), 40);
    if (w.HasScene("training")) menu->TutorialMark = BuildTutorialMark(w, page1->transform(), call, kPlayY);
    BuildDailyCorner(w, page1->transform(), kPlayY);
    ui_kit::TextButton(w, page1->transform(), "Leaderboard", "Leaderboard", kButton, {{0.5f, 0.5f}, {0, 24 - kPitch}, buttonSize},
                       call(&MainMenu::Leaderboard), 34);

    // The second page lists only the screens this build has, two a row, and Back after them.
    struct Entry {
        const char* scene;
        const char* label;
        void (MainMenu::*open)();  // null: the screen is opened by its scene name
    };
    const Entry more[] = {{"skills", "Spell book", &MainMenu::Skills},
                          {"combos", "Combo book", &MainMenu::Combos},
                          {"tips", "Tips", &MainMenu::Tips},
                          {"training", "Training", &MainMenu::Training},
                          {"journey", "Journey", nullptr}};
    GameObject* page2 = Page(w, canvas->transform(), "Menu2", false);
    std::vector<std::pair<const char*, std::function<void()>>> cells;
    for (const Entry& e : more) {
        if (!w.HasScene(e.scene)) continue;
        const std::string scene = e.scene;
        cells.emplace_back(e.label, e.open ? std::function<void()>(call(e.open)) : [scene] { LoadScene(scene); });
    }
    const size_t shown = cells.size();
    cells.emplace_back("Back", call(&MainMenu::Back));
    // Rows of two from just under the subtitle; an odd last button sits in the middle.
    const Vec2 cellSize{360, kTouch};
    const float columnGap = 40;
    for (size_t i = 0; i < cells.size(); ++i) {
        const size_t row = i / 2;
        const bool alone = i + 1 == cells.size() && i % 2 == 0;
        const float x = alone ? 0 : (i % 2 == 0 ? -1.0f : 1.0f) * (cellSize.x + columnGap) / 2;
        const float y = 64 - kPitch * static_cast<float>(row);
        ui_kit::TextButton(w, page2->transform(), cells[i].first, cells[i].first, kButton, {{0.5f, 0.5f}, {x, y}, cellSize},
                           cells[i].second, 34);
    }
    if (shown > 0) {
        ui_kit::TextButton(w, page1->transform(), "More", "More", kButton, {{0.5f, 0.5f}, {0, 24 - 2 * kPitch}, buttonSize},
                           call(&MainMenu::ChangeMenu2), 34);
    }

    BuildSettingsWindow(w, canvas->transform());

    // The rating prompt, over everything else on the menu.
    GameObject* prompt = Prompt(w, canvas->transform(), "RatePrompt", {720, 400});
    ui_kit::Label(w, prompt->transform(), "Question", "Enjoying Arcwyn?\nPlease rate it in the store.", 34,
                  {{0.5f, 1.0f}, {0, -100}, {640, 120}});
    const Vec2 answer{200, kTouch};
    ui_kit::TextButton(w, prompt->transform(), "Rate", "Rate", kPrimary, {{0.5f, 0.0f}, {-220, 90}, answer}, call(&MainMenu::Rate), 34);
    ui_kit::TextButton(w, prompt->transform(), "Later", "Later", kButton, {{0.5f, 0.0f}, {0, 90}, answer}, call(&MainMenu::Later), 34);
    ui_kit::TextButton(w, prompt->transform(), "Never", "Never", kButton, {{0.5f, 0.0f}, {220, 90}, answer}, call(&MainMenu::Never), 34);

    menu->Widget = prompt;
    menu->Menu1 = page1;
    menu->Menu2 = page2;
}

}  // namespace

ARCWYN_SCENE("Menu", BuildMenu);
