// "Leaderboard": the online board as a scrolling list of rows (place, name, score, the mark of a
// verified run, match, and a verified run's Watch) with a back button; the scores sent from this
// phone are marked. The list is downloaded when the screen's handler is created; when it cannot
// be, a line says why and Retry downloads it again.
#include "engine/core/scene_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/scroll_list.h"
#include "game/sound_cues.h"
#include "scenes/hud_kit.h"
#include "scenes/ui_kit.h"
#include "services/leaderboard/leaderboard_handler.h"

using namespace engine;
using ui_kit::Layout;

namespace {

constexpr const char* kButton = "sprites/hud/button_blue.png";
const Color kCream = Color::Rgb(255, 236, 180);
const Color kDim = Color::Rgb(170, 170, 190);

// Columns across a 1080-unit row, every text readable on a phone: the match identifier (35
// characters) takes three lines; a verified run's mark and its Watch control close the row,
// which is as tall as a thumb-sized control.
constexpr float kRowHeight = hud_kit::kTouch + 8;
const Color kVerifiedGreen = Color::Rgb(120, 230, 140);
struct Column {
    const char* name;
    float x, width;
    int fontSize;
    TextAnchor align;
    Color color;
    bool wrap;
};
const Column kColumns[] = {
    {"place", 16, 84, 34, TextAnchor::MiddleLeft, kCream, false},
    {"username", 100, 350, 34, TextAnchor::MiddleLeft, Color::White(), false},
    {"score", 452, 150, 34, TextAnchor::MiddleRight, kCream, false},
    {"run", 612, 48, 40, TextAnchor::MiddleCenter, kVerifiedGreen, false},
    {"mid", 666, 236, hud_kit::kMinText, TextAnchor::MiddleLeft, kDim, true},
};
constexpr float kWatchWidth = 164;

GameObject* BuildRowTemplate(World& w, Transform& content) {
    GameObject* row = w.CreateObject("Row", &content);
    auto* rect = row->AddComponent<RectTransform>();
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, kRowHeight};
    row->AddComponent<Image>()->color = Color::Rgb(30, 34, 48, 220);
    // A score sent from this phone: the row glows gold, with a bar at its left edge. Made first,
    // so the texts are drawn over it.
    Image* mine = ui_kit::Picture(w, row->transform(), LeaderboardHandler::kMineMark, "", {}, Color::Rgb(255, 200, 90, 70));
    mine->gameObject().GetComponent<RectTransform>()->Stretch();
    mine->raycastTarget = false;
    ui_kit::Picture(w, mine->transform(), "Mine Bar", "", {{0, 0.5f}, {0, 0}, {10, kRowHeight}, {0, 0.5f}}, hud_kit::kGold)
        ->raycastTarget = false;
    mine->gameObject().SetActive(false);
    for (const Column& c : kColumns) {
        ui_kit::Label(w, row->transform(), c.name, "", c.fontSize, {{0, 0.5f}, {c.x, 0}, {c.width, kRowHeight - 4}, {0, 0.5f}},
                      c.align, c.color)
            ->wrap = c.wrap;
    }
    // Watch: the handler gives each verified row's control its match id.
    hud_kit::Button(w, row->transform(), "Watch", "Watch", "button_green",
                    {{1, 0.5f}, {-8, 0}, {kWatchWidth, hud_kit::kTouch}, {1, 0.5f}}, [] {}, 32);
    row->SetActive(false);
    return row;
}

void BuildLeaderboard(World& w) {
    Arcwyn::Sound::MenuMusic();
    GameObject* canvas = ui_kit::Canvas(w, "Canvas");
    ui_kit::Backdrop(w, canvas->transform(), "Background", "sprites/scenery/background.png");
    ui_kit::Backdrop(w, canvas->transform(), "Shade", "", Color::Rgb(0, 0, 0, 120));
    ui_kit::Label(w, canvas->transform(), "Title", "Leaderboard", 56, {{0.5f, 1.0f}, {0, -50}, {900, 80}});

    GameObject* view = ui_kit::Panel(w, canvas->transform(), "List", {{0.5f, 0.5f}, {0, -44}, {1100, 520}});
    view->AddComponent<Image>()->color = Color::Rgb(10, 12, 20, 160);
    auto* list = view->AddComponent<ScrollList>();
    GameObject* content = w.CreateObject("Content", &view->transform());
    list->content = content->AddComponent<RectTransform>();

    GameObject* handlerObject = w.CreateObject("LeaderboardHandler");
    auto* handler = handlerObject->AddComponent<LeaderboardHandler>();
    handler->container = content;
    handler->sample = BuildRowTemplate(w, content->transform());
    const Ref<LeaderboardHandler> screen = handler;

    // Over the list when the board cannot be shown: one line, and a retry under it.
    handler->status = ui_kit::Label(w, canvas->transform(), "Status", "", 34, {{0.5f, 0.5f}, {0, 40}, {1060, 60}},
                                    TextAnchor::MiddleCenter, kCream);
    handler->status->gameObject().SetActive(false);
    Button* retry = ui_kit::TextButton(w, canvas->transform(), "Retry", "Retry", kButton, {{0.5f, 0.5f}, {0, -70}, {260, 104}},
                                       [screen] {
                                           if (LeaderboardHandler* h = screen.get()) h->Retry();
                                       }, 34);
    retry->gameObject().SetActive(false);
    handler->retry = &retry->gameObject();

    ui_kit::TextButton(w, canvas->transform(), "Back", "Back", kButton, {{0, 1}, {30, -30}, {200, 104}, {0, 1}},
                       [screen] {
                           if (LeaderboardHandler* h = screen.get()) h->Back();
                       }, 34);
}

}  // namespace

ARCWYN_SCENE("Leaderboard", BuildLeaderboard);
