/*
 * Builds the windows of the pause panel on one canvas and wires their buttons to a single
 * PauseMenu component, which gets the fight's driver and carries out the presses. The component is
 * made before the windows, because each button's callback needs a handle to it. The first and
 * leave pages are laid out from tables, with the window heights computed from the same sizes and
 * gaps that place the buttons. The windows, texts and controls the menu works with are stored in
 * its fields as they are built, so the returned menu has them all.
 */
#include "scenes/pause_panel.h"

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "modes/fight_driver.h"
#include "scenes/hud_kit.h"
#include "scenes/settings_section.h"
#include "ui/pause_menu.h"

using namespace engine;
using Arcwyn::UI::PauseMenu;

namespace survival {

namespace {

constexpr int kPauseCanvasSorting = 20;  // over the HUD, the talent and the game-over panels
constexpr Vec2 kButtonSize{420, hud_kit::kTouch};
constexpr float kButtonGap = 18;
constexpr float kTitleSpace = 130;  // from the top of a panel to its first control

// One button of a page: the name goes to the built object, the label is what the player reads, and
// the action runs on the menu when pressed.
struct PageButton {
    const char* name;
    const char* label;
    const char* sprite;
    void (PauseMenu::*action)();
};

// The first page's buttons, top to bottom; the panel grows with them.
const PageButton kFirstPage[] = {
    {"Resume", "Resume", "button_green", &PauseMenu::Resume},
    {"Settings", "Settings", "button_blue", &PauseMenu::ShowSettings},
    {"ReportProblem", "Report a problem", "button_blue", &PauseMenu::ReportProblem},
    {"PauseMenuButton", "Menu", "button_blue", &PauseMenu::Menu},
};
constexpr float kStatusHeight = 44;  // the line under the buttons that tells what came of a report

// The callback keeps copies of the handle and the action, so it doesn't depend on the table entry
// it came from. The handle is looked up at each press, and a press after the menu is gone does
// nothing.
std::function<void()> Call(const Ref<PauseMenu>& menu, void (PauseMenu::*action)()) {
    return [menu, action] {
        if (PauseMenu* m = menu.get()) (m->*action)();
    };
}

// The title's object takes the window's name plus " Title", which keeps the titles of the windows
// apart.
Window* TitledPanel(World& w, Transform& canvas, const std::string& name, const std::string& title, Vec2 size) {
    Window* panel = hud_kit::Panel(w, canvas, name, size);
    ui_kit::Label(w, panel->transform(), name + " Title", title, 52, {{0.5f, 1}, {0, -40}, {600, 70}, {0.5f, 1}},
                  TextAnchor::MiddleCenter, hud_kit::kGold);
    return panel;
}

}  // namespace

PauseMenu* BuildPausePanel(World& w, const Ref<FightDriver>& driver) {
    GameObject* canvas = ui_kit::Canvas(w, "Pause Canvas", kPauseCanvasSorting);
    auto* menu = w.CreateObject("Pause Menu")->AddComponent<PauseMenu>();
    const Ref<PauseMenu> handle = menu;
    menu->driver = driver;

    const float buttons = static_cast<float>(std::size(kFirstPage));
    // Four buttons have three gaps between them, so the fixed part is 130 + 3 * 18 + 44 + 56 = 284
    // units, plus four button heights. The last 56 is room for the status line's offset and the
    // bottom edge.
    const float height = kTitleSpace + buttons * kButtonSize.y + (buttons - 1) * kButtonGap + kStatusHeight + 56;
    Window* first = TitledPanel(w, canvas->transform(), "PausePanel", "Paused", {640, height});
    float y = -kTitleSpace;
    for (const PageButton& b : kFirstPage) {
        hud_kit::Button(w, first->transform(), b.name, b.label, b.sprite, {{0.5f, 1}, {0, y}, kButtonSize, {0.5f, 1}},
                        Call(handle, b.action), 36);
        y -= kButtonSize.y + kButtonGap;
    }
    menu->reportStatus = ui_kit::Label(w, first->transform(), "Report Status", "", hud_kit::kMinText,
                                       {{0.5f, 1}, {0, y + kButtonGap - 8}, {600, kStatusHeight}, {0.5f, 1}},
                                       TextAnchor::MiddleCenter, hud_kit::kCream);
    menu->panel = first;

    // Every row of the section in sight, between the title and Back.
    Window* settings = TitledPanel(w, canvas->transform(), "SettingsPanel", "Settings", {1220, 704});
    // The section starts 106 down and is 472 tall, so it ends at 578 and leaves 126 of the 704
    // units for Back and its 14-unit margin. A further line of settings needs a taller window.
    settings_section::Build(w, settings->transform(), {{0.5f, 1}, {0, -106}, {1170, settings_section::HeightOfEveryRow()}, {0.5f, 1}});
    hud_kit::Button(w, settings->transform(), "Settings Back", "Back", "button_blue",
                    {{0.5f, 0}, {0, 14}, kButtonSize, {0.5f, 0}}, Call(handle, &PauseMenu::ShowFirstPage), 36);
    menu->settingsPanel = settings;

    // The question before leaving: what it costs, then Keep playing, End run (with a score) and
    // Leave, the way out last and furthest from where Resume sat.
    const PageButton kLeavePage[] = {
        {"KeepPlaying", "Keep playing", "button_green", &PauseMenu::ShowFirstPage},
        {"EndRun", "End run, send score", "button_gold", &PauseMenu::EndRun},
        {"LeaveFight", "Leave", "button_blue", &PauseMenu::Leave},
    };
    const float leaveButtons = static_cast<float>(std::size(kLeavePage));
    constexpr float kLineHeight = 84;
    const float leaveHeight = kTitleSpace + kLineHeight + leaveButtons * kButtonSize.y + (leaveButtons - 1) * kButtonGap + 56;
    Window* leave = TitledPanel(w, canvas->transform(), "LeavePanel", "Leave the fight?", {640, leaveHeight});
    menu->leaveLine = ui_kit::Label(w, leave->transform(), "Leave Line", "", 32,
                                    {{0.5f, 1}, {0, -kTitleSpace + 20}, {580, kLineHeight}, {0.5f, 1}},
                                    TextAnchor::MiddleCenter, hud_kit::kCream);
    // The question line spans 110 to 194 units down, so the first button, at 204, starts 10 below
    // it.
    y = -kTitleSpace - kLineHeight + 10;
    for (const PageButton& b : kLeavePage) {
        Button* button = hud_kit::Button(w, leave->transform(), b.name, b.label, b.sprite,
                                         {{0.5f, 1}, {0, y}, kButtonSize, {0.5f, 1}}, Call(handle, b.action), 36);
        // The controls the menu needs later are picked out by action, not by position, so the
        // table can be reordered freely. Giving either entry another action would leave its field
        // unset here.
        if (b.action == &PauseMenu::EndRun) menu->endRunControl = &button->gameObject();
        if (b.action == &PauseMenu::ShowFirstPage) menu->keepPlayingControl = &button->gameObject();
        y -= kButtonSize.y + kButtonGap;
    }
    menu->leavePanel = leave;
    return menu;
}

}  // namespace survival
