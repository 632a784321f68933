// "Menu": the main menu. Page one starts a run and opens the leaderboard; page two holds the
// other screens that this build has. The rating prompt waits hidden until the menu asks for it.
#include <memory>

#include "engine/core/scene_api.h"
#include "engine/core/scene_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/window.h"
#include "game/sound_cues.h"
#include "scenes/hud_kit.h"
#include "scenes/settings_section.h"
#include "scenes/ui_kit.h"
#include "ui/main_menu.h"

using namespace engine;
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

// What the first Play offers: the tutorial, or the fight anyway. Buttons 108 high, at least
// 9 mm on a 6-inch phone.
template <class Call>
GameObject* BuildTutorialOffer(World& w, Transform& canvas, Call call) {
    GameObject* offer = ui_kit::Panel(w, canvas, "TutorialOffer", {{0.5f, 0.5f}, {0, 0}, {720, 400}});
    ui_kit::Picture(w, offer->transform(), "Dim", "", {}, {0, 0, 0, 0.55f})->gameObject().GetComponent<RectTransform>()->Stretch(-2000);
    offer->AddComponent<CanvasGroup>();
    offer->AddComponent<Window>();
    ui_kit::Picture(w, offer->transform(), "Frame", "sprites/hud/panel.png", {{0.5f, 0.5f}, {0, 0}, {720, 400}});
    ui_kit::Label(w, offer->transform(), "Offer", "New to Arcwyn?\nThe tutorial teaches every shape.", 32,
                  {{0.5f, 1.0f}, {0, -100}, {640, 120}});
    const Vec2 size{280, 108};
    ui_kit::TextButton(w, offer->transform(), "OfferTutorial", "Tutorial", kPrimary, {{0.5f, 0.0f}, {-160, 90}, size},
                       call(&MainMenu::Training), 34);
    ui_kit::TextButton(w, offer->transform(), "OfferPlay", "Just play", kButton, {{0.5f, 0.0f}, {160, 90}, size},
                       call(&MainMenu::PlayNow), 34);
    offer->SetActive(false);
    return offer;
}

// The player's settings (sound, shape hints): the fight pause panel's settings section in a
// window over the menu, opened from the top right corner.
void BuildSettingsWindow(World& w, Transform& canvas) {
    // The corner button goes first, so that the open window's dim covers it.
    auto window = std::make_shared<Ref<Window>>();
    ui_kit::TextButton(w, canvas, "Settings", "Settings", kButton, {{1.0f, 1.0f}, {-140, -62}, {240, 80}}, [window] {
        if (Window* win = window->get()) win->Show();
    });
    Window* panel = hud_kit::Panel(w, canvas, "SettingsWindow", {1220, 560});
    *window = panel;
    ui_kit::Label(w, panel->transform(), "SettingsWindow Title", "Settings", 52, {{0.5f, 1}, {0, -40}, {600, 70}, {0.5f, 1}},
                  TextAnchor::MiddleCenter, hud_kit::kGold);
    settings_section::Build(w, panel->transform(), {{0.5f, 1}, {0, -130}, {1170, 250}, {0.5f, 1}});
    hud_kit::Button(w, panel->transform(), "Settings Close", "Close", "button_blue", {{0.5f, 0}, {0, 40}, {360, 104}, {0.5f, 0}},
                    [window] {
                        if (Window* win = window->get()) win->Close();
                    },
                    36);
}

void BuildMenu(World& w) {
    Arcwyn::Sound::MenuMusic();
    GameObject* canvas = ui_kit::Canvas(w, "Canvas");
    ui_kit::Picture(w, canvas->transform(), "Background", "sprites/scenery/background.png", {{0.5f, 0.5f}, {0, 0}, {1280, 720}});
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

    const Vec2 buttonSize{380, 86};
    GameObject* page1 = Page(w, canvas->transform(), "Menu1", true);
    ui_kit::TextButton(w, page1->transform(), "Play", "Play", kPrimary, {{0.5f, 0.5f}, {0, 10}, buttonSize}, call(&MainMenu::Play), 38);
    ui_kit::TextButton(w, page1->transform(), "Leaderboard", "Leaderboard", kButton, {{0.5f, 0.5f}, {0, -100}, buttonSize},
                       call(&MainMenu::Leaderboard));

    // The second page lists only the screens this build has.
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
    int shown = 0;
    for (const Entry& e : more) shown += w.HasScene(e.scene) ? 1 : 0;
    // The column (the screens and Back) is centred below the title; more than four screens
    // get smaller buttons closer together so that Back stays on the screen.
    const bool compact = shown > 4;
    const Vec2 rowSize = compact ? Vec2{buttonSize.x, 70} : buttonSize;
    const float pitch = compact ? (490.0f - rowSize.y) / static_cast<float>(shown) : 100.0f;
    float y = (compact ? -110.0f : -90.0f) + pitch * 0.5f * static_cast<float>(shown);
    for (const Entry& e : more) {
        if (!w.HasScene(e.scene)) continue;
        auto open = e.open;
        const std::string scene = e.scene;
        ui_kit::TextButton(w, page2->transform(), e.label, e.label, kButton, {{0.5f, 0.5f}, {0, y}, rowSize},
                           open ? std::function<void()>(call(open)) : [scene] { LoadScene(scene); });
        y -= pitch;
    }
    ui_kit::TextButton(w, page2->transform(), "Back", "Back", kButton, {{0.5f, 0.5f}, {0, y}, rowSize}, call(&MainMenu::Back));
    if (shown > 0) {
        ui_kit::TextButton(w, page1->transform(), "More", "More", kButton, {{0.5f, 0.5f}, {0, -210}, buttonSize},
                           call(&MainMenu::ChangeMenu2));
    }

    // The rating prompt.
    GameObject* prompt = ui_kit::Panel(w, canvas->transform(), "RatePrompt", {{0.5f, 0.5f}, {0, 0}, {640, 360}});
    prompt->AddComponent<CanvasGroup>();
    prompt->AddComponent<Window>();
    prompt->SetActive(false);
    ui_kit::Picture(w, prompt->transform(), "Frame", "sprites/hud/panel.png", {{0.5f, 0.5f}, {0, 0}, {640, 360}});
    ui_kit::Label(w, prompt->transform(), "Question", "Enjoying Arcwyn?\nPlease rate it in the store.", 32,
                  {{0.5f, 1.0f}, {0, -90}, {560, 120}});
    const Vec2 small{180, 70};
    ui_kit::TextButton(w, prompt->transform(), "Rate", "Rate", kPrimary, {{0.5f, 0.0f}, {-200, 70}, small}, call(&MainMenu::Rate), 28);
    ui_kit::TextButton(w, prompt->transform(), "Later", "Later", kButton, {{0.5f, 0.0f}, {0, 70}, small}, call(&MainMenu::Later), 28);
    ui_kit::TextButton(w, prompt->transform(), "Never", "Never", kButton, {{0.5f, 0.0f}, {200, 70}, small}, call(&MainMenu::Never), 28);

    BuildSettingsWindow(w, canvas->transform());

    menu->Widget = prompt;
    menu->Menu1 = page1;
    menu->Menu2 = page2;
    if (w.HasScene("training")) menu->TutorialOffer = BuildTutorialOffer(w, canvas->transform(), call);
}

}  // namespace

ARCWYN_SCENE("Menu", BuildMenu);
