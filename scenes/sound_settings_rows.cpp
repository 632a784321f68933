/*
 * Lays out two volume rows and a vibration toggle in a box and wires them to one
 * SoundSettingsPanel on that box. Presses go to the panel's own operations, and the panel receives
 * the three text objects that display the values. The texts start empty here.
 */
#include "scenes/sound_settings_rows.h"

#include <functional>

#include "ui/sound_settings_panel.h"

using namespace engine;

namespace ui_kit {

namespace {
constexpr const char* kButton = "sprites/hud/button_blue.png";
constexpr int kFont = 32;
}  // namespace

SoundSettingsPanel* SoundSettingsRows(World& w, Transform& parent, const Layout& layout) {
    GameObject* box = Panel(w, parent, "SoundSettings", layout);
    auto* panel = box->AddComponent<SoundSettingsPanel>();
    const Ref<SoundSettingsPanel> handle(panel);
    // Wraps a panel operation as a button callback. The handle is checked at press time, so a
    // button outliving the panel does nothing.
    auto call = [handle](void (SoundSettingsPanel::*operation)()) {
        return [handle, operation] {
            if (SoundSettingsPanel* p = handle.get()) (p->*operation)();
        };
    };
    // Buttons a thumb can hit on a phone: 84 units square, the value between them.
    const Vec2 square{84, 76};
    // Positions are centres measured from the box's top left corner. The buttons span x 240 to 324
    // and 460 to 544, with the value between them. Rows are 85 apart and 76 high, leaving 9 units.
    auto volumeRow = [&](const char* name, float y, void (SoundSettingsPanel::*down)(), void (SoundSettingsPanel::*up)()) {
        Label(w, box->transform(), std::string(name) + "Label", name, kFont, {{0.0f, 1.0f}, {110, y}, {220, 76}},
              TextAnchor::MiddleLeft);
        TextButton(w, box->transform(), std::string(name) + "Down", "\u2212", kButton, {{0.0f, 1.0f}, {282, y}, square}, call(down), 44);
        Text* value = Label(w, box->transform(), std::string(name) + "Value", "", kFont, {{0.0f, 1.0f}, {392, y}, {130, 76}});
        TextButton(w, box->transform(), std::string(name) + "Up", "+", kButton, {{0.0f, 1.0f}, {502, y}, square}, call(up), 44);
        return value;
    };
    panel->musicValue = volumeRow("Music", -40, &SoundSettingsPanel::MusicDown, &SoundSettingsPanel::MusicUp);
    panel->effectsValue = volumeRow("Effects", -125, &SoundSettingsPanel::EffectsDown, &SoundSettingsPanel::EffectsUp);
    Label(w, box->transform(), "VibrationLabel", "Vibration", kFont, {{0.0f, 1.0f}, {110, -210}, {220, 76}}, TextAnchor::MiddleLeft);
    // At 304 wide round x 392, the toggle spans 240 to 544, in line with the outer edges of the
    // volume buttons above.
    Button* toggle = TextButton(w, box->transform(), "Vibration", "", kButton, {{0.0f, 1.0f}, {392, -210}, {304, 76}},
                                call(&SoundSettingsPanel::ToggleVibration));
    // Relies on TextButton naming its text child "Label".
    panel->vibrationValue = toggle->gameObject().transform().Find("Label")->gameObject().GetComponent<Text>();
    return panel;
}

}  // namespace ui_kit
