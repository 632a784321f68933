/*
 * Builds the bar as a canvas of its own, with a plate, a clock label and five buttons laid left to
 * right, and hands back a Bar of raw pointers that the other functions read. The buttons carry
 * empty click handlers, so input goes through ControlAt, which compares a screen point with the
 * buttons' rectangles. ShowState and Show only alter sprites, text and alpha on objects Build has
 * made.
 */
#include "scenes/viewer_bar.h"

#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/hud_kit.h"
#include "scenes/ui_kit.h"

using namespace engine;

namespace viewer_bar {

namespace {

constexpr float kGap = 12;
constexpr float kClockWidth = 250;
constexpr float kPauseWidth = 170;
constexpr float kSpeedWidth = 120;
constexpr float kExitWidth = 150;
// Six controls need five gaps between them and one at either end, hence seven: 250 + 170 + 360 +
// 150 + 84 = 1014 units. A control added in Build must be added here too.
constexpr float kPlateWidth = kClockWidth + kPauseWidth + 3 * kSpeedWidth + kExitWidth + 7 * kGap;
constexpr int kSpeeds[3] = {1, 2, 4};
const char* const kSpeedLabels[3] = {"1\xC3\x97", "2\xC3\x97", "4\xC3\x97"};  // 1×, 2×, 4×

// Does nothing for a null control or one without an Image, so ShowState also works on a Bar that
// is only partly filled.
void UseSprite(GameObject* control, const char* name) {
    auto* face = control ? control->GetComponent<Image>() : nullptr;
    if (!face) return;
    face->sprite = Sprite::Load(hud_kit::HudSprite(name));
    face->sprite->SetBorder({24, 24, 24, 24});  // as hud_kit's buttons
    face->sliced = true;
}

}  // namespace

Bar Build(World& w) {
    // The id counter is set aside here and put back after w.Build, so the objects made in between
    // take ids from the bar's own range.
    const int32_t nextId = Object::NextInstanceId();
    Object::SetNextInstanceId(kFirstInstanceId);
    Bar bar;
    w.Build([&] {
        bar.root = ui_kit::Canvas(w, "Viewer Bar", 1000);
        bar.root->DontDestroyOnLoad();
        bar.root->LeaveOutOfStateDigest();
        // The run's own touches pass it; the viewer answers the player's touches on it itself.
        bar.group = bar.root->AddComponent<CanvasGroup>();
        bar.group->blocksRaycasts = false;
        Transform& canvas = bar.root->transform();
        Transform& plate = hud_kit::Plate(w, canvas, "Viewer Bar Plate",
                                          {{0.5f, 0}, {0, 6}, {kPlateWidth, hud_kit::kTouch + 2 * kGap}, {0.5f, 0}})
                               ->transform();
        float x = kGap;
        // Each call places one control at x and moves x past it, so the order of the calls is the
        // order on screen: the clock starts at 12, Pause at 274, the speeds at 456, 588 and 720,
        // and Exit at 852.
        auto next = [&](float width) {
            const ui_kit::Layout at{{0, 0.5f}, {x, 0}, {width, hud_kit::kTouch}, {0, 0.5f}};
            x += width + kGap;
            return at;
        };
        bar.clock = ui_kit::Label(w, plate, "Viewer Clock", "", 32, next(kClockWidth), TextAnchor::MiddleCenter, hud_kit::kCream);
        Button* pause = hud_kit::Button(w, plate, "Viewer Pause", "Pause", "button_blue", next(kPauseWidth), [] {}, 32);
        bar.pause = &pause->gameObject();
        bar.pauseLabel = bar.pause->GetComponentInChildren<Text>(true);
        for (int i = 0; i < 3; ++i)
            bar.speed[i] = &hud_kit::Button(w, plate, std::string("Viewer ") + kSpeedLabels[i], kSpeedLabels[i], "button_blue",
                                            next(kSpeedWidth), [] {}, 32)
                                ->gameObject();
        bar.exit = &hud_kit::Button(w, plate, "Viewer Exit", "Exit", "button_green", next(kExitWidth), [] {}, 32)->gameObject();
    });
    Object::SetNextInstanceId(nextId);
    ShowState(bar, 1, false);
    return bar;
}

// Tests rectangles alone; the group's alpha plays no part. Null controls never match.
Control ControlAt(const Bar& bar, Vec2 point) {
    auto on = [&](const GameObject* control) { return control && ScreenRectOf(*control).Contains(point); };
    if (on(bar.pause)) return Control::Pause;
    if (on(bar.exit)) return Control::Exit;
    for (int i = 0; i < 3; ++i)
        if (on(bar.speed[i])) return i == 0 ? Control::Speed1 : i == 1 ? Control::Speed2 : Control::Speed4;
    return Control::None;
}

void Show(const Bar& bar, float alpha) {
    if (bar.group) bar.group->alpha = alpha;
}

// A speed other than 1, 2 or 4 leaves all three buttons blue.
void ShowState(const Bar& bar, int speed, bool paused) {
    for (int i = 0; i < 3; ++i) UseSprite(bar.speed[i], kSpeeds[i] == speed ? "button_gold" : "button_blue");
    if (bar.pauseLabel) bar.pauseLabel->text = paused ? "Play" : "Pause";
}

}  // namespace viewer_bar
