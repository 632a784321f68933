/*
 * Builds the settings rows as a scrolling list, two to a line, and tells callers how tall the list
 * is when nothing needs scrolling. Build walks the table of rows, opens a new line at every even
 * index and has AddRow fill its left or right half. Each row carries a SettingRow that holds the
 * setting and the text showing its value, and the row's buttons change the setting through that
 * component's Step. The height is derived from the same table and constants, so a new entry is
 * counted without further edits.
 */
#include "scenes/settings_section.h"

#include <iterator>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "game/settings.h"
#include "scenes/hud_kit.h"
#include "ui/setting_row.h"

using namespace engine;
using Arcwyn::UI::AnySetting;
using Arcwyn::UI::SettingRow;

namespace settings_section {

namespace {

// The kind of setting held here decides the controls: AddRow gives a Level two buttons around its
// value, and anything else one button.
struct RowSpec {
    const char* label;
    AnySetting setting;
};

// The rows, in the order they are shown.
const RowSpec kSettingRows[] = {
    {"Music", Arcwyn::Settings::kMusicVolume},
    {"Effects", Arcwyn::Settings::kEffectsVolume},
    {"Vibration", Arcwyn::Settings::kVibration},
    {"Shape hints", Arcwyn::Settings::kShapeHints},
    {"Matching", Arcwyn::Settings::kMatching},
    {"Quick cast", Arcwyn::Settings::kQuickCast},
    {"Left-handed", Arcwyn::Settings::kLeftHanded},
};

constexpr float kRowHeight = 112;  // a thumb-sized control with a little room around it
constexpr float kRowSpacing = 8;
constexpr float kColumnGap = 14;
constexpr float kValueWidth = 220;   // a switch's or a choice's button, past its touch width
constexpr float kLevelWidth = 100;   // a level's value between its two buttons

// One row in the left (column 0) or right (column 1) half of a line.
void AddRow(World& w, Transform& line, int column, const RowSpec& spec) {
    const std::string label = spec.label;
    GameObject* row = w.CreateObject("Setting " + label, &line);
    auto* rect = row->AddComponent<RectTransform>();
    rect->anchorMin = {column * 0.5f, 0};
    rect->anchorMax = {column * 0.5f + 0.5f, 1};
    rect->sizeDelta = {-kColumnGap, 0};
    rect->anchoredPosition = {column == 0 ? -kColumnGap / 2 : kColumnGap / 2, 0};
    row->AddComponent<Image>()->color = Color::Rgb(20, 14, 34, 150);

    auto* setting = row->AddComponent<SettingRow>();
    setting->setting = spec.setting;
    const Ref<SettingRow> handle = setting;
    // Makes a button's callback for one direction. It holds the row by handle, so a press after
    // the row is gone does nothing.
    auto step = [handle](int direction) {
        return [handle, direction] {
            if (SettingRow* r = handle.get()) r->Step(direction);
        };
    };
    const float h = hud_kit::kTouch;
    float controls = 0;
    if (std::holds_alternative<Arcwyn::Settings::Level>(spec.setting)) {
        // The controls are placed from the right edge inwards: More 8 units in, the value left of
        // it, then Less. They touch each other, so their total width is two buttons and the value,
        // with no gaps to add.
        controls = 2 * h + kLevelWidth;
        hud_kit::Button(w, row->transform(), label + " Less", "\xE2\x88\x92", "button_blue",
                        {{1, 0.5f}, {-(h + kLevelWidth + 8), 0}, {h, h}, {1, 0.5f}}, step(-1), 40);
        setting->value = ui_kit::Label(w, row->transform(), label + " Value", "", 32,
                                       {{1, 0.5f}, {-(h + 8), 0}, {kLevelWidth, h}, {1, 0.5f}},
                                       TextAnchor::MiddleCenter, hud_kit::kGold);
        hud_kit::Button(w, row->transform(), label + " More", "+", "button_blue", {{1, 0.5f}, {-8, 0}, {h, h}, {1, 0.5f}},
                        step(+1), 40);
    } else {
        controls = kValueWidth;
        Button* value = hud_kit::Button(w, row->transform(), label + " Value", "", "button_blue",
                                        {{1, 0.5f}, {-8, 0}, {kValueWidth, h}, {1, 0.5f}}, step(+1), 34);
        // The button's own label serves as the value text, which is why the button is built with
        // an empty one. Its press only steps forward; there is no button for going back.
        setting->value = value->gameObject().GetComponentInChildren<Text>(true);
    }
    // The label takes what the controls leave and wraps onto a second line when it must.
    Text* name = ui_kit::Label(w, row->transform(), label + " Label", label, 32, {}, TextAnchor::MiddleLeft, hud_kit::kCream);
    auto* labelRect = name->gameObject().GetComponent<RectTransform>();
    labelRect->anchorMin = {0, 0};
    labelRect->anchorMax = {1, 1};
    labelRect->pivot = {0, 0.5f};
    labelRect->anchoredPosition = {20, 0};
    // Besides the controls, this takes off the 20-unit left inset, the controls' 8-unit right
    // margin and 16 units between label and controls. For a 220-wide button that is 264, leaving
    // 307 of a 571-wide row.
    labelRect->sizeDelta = {-(controls + 20 + 8 + 16), 0};
}

}  // namespace

GameObject* Build(World& w, Transform& parent, const ui_kit::Layout& layout) {
    GameObject* view = ui_kit::Panel(w, parent, "Settings List", layout);
    auto* list = view->AddComponent<ScrollList>();
    GameObject* content = w.CreateObject("Settings Rows", &view->transform());
    list->content = content->AddComponent<RectTransform>();
    view->AddComponent<Image>()->color = Color::Clear();  // catches the drags that scroll
    list->spacing = kRowSpacing;
    list->padding = 0;
    int index = 0;
    GameObject* line = nullptr;
    for (const RowSpec& spec : kSettingRows) {
        // Index 0 is even, so a line exists before the first row is added. With seven rows the
        // fourth line has only its left half filled.
        if (index % 2 == 0) {
            line = w.CreateObject("Settings Line " + std::to_string(index / 2 + 1), &content->transform());
            auto* rect = line->AddComponent<RectTransform>();
            rect->anchorMin = {0, 1};
            rect->anchorMax = {1, 1};
            rect->sizeDelta = {0, kRowHeight};
        }
        AddRow(w, line->transform(), index % 2, spec);
        ++index;
    }
    return view;
}

float HeightOfEveryRow() {
    // Rounds up, so an odd last row counts as a full line: seven rows give 4 lines, and 4 * 112 +
    // 3 * 8 = 472. An eighth row fits in the same height; a ninth raises it to 592. The sum relies
    // on Build using the same row height and spacing and no padding.
    const size_t lines = (std::size(kSettingRows) + 1) / 2;
    return static_cast<float>(lines) * kRowHeight + static_cast<float>(lines - 1) * kRowSpacing;
}

}  // namespace settings_section
