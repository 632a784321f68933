/*
 * Builds the settings box and wires it to a DrawingSettingsPanel component. Presses go from the
 * buttons to the panel through a Ref, and the panel is given the images, sprites and value text
 * that show its current state. The component is added before the rows because the buttons'
 * handlers and the level table both point into it.
 */
#include "scenes/drawing_settings_rows.h"

#include "engine/render/sprite.h"
#include "ui/drawing_settings_panel.h"

using namespace engine;
using Arcwyn::Gestures::Strictness;

namespace ui_kit {

namespace {
constexpr const char* kButton = "sprites/hud/button_blue.png";
constexpr const char* kChosen = "sprites/hud/button_gold.png";
constexpr int kFont = 30;
}  // namespace

DrawingSettingsPanel* DrawingSettingsRows(World& w, Transform& parent, const Layout& layout) {
    GameObject* box = Panel(w, parent, "DrawingSettings", layout);
    auto* panel = box->AddComponent<DrawingSettingsPanel>();
    panel->chosenLook = Sprite::Load(kChosen);
    panel->otherLook = Sprite::Load(kButton);
    const Ref<DrawingSettingsPanel> handle(panel);
    // Makes a separate handler for each button with its level captured by value; the Ref turns a
    // press after the panel is gone into nothing.
    auto choose = [handle](Strictness level) {
        return [handle, level] {
            if (DrawingSettingsPanel* p = handle.get()) p->Choose(level);
        };
    };
    // How closely a drawing must match: three buttons under their heading, 92 units high.
    Label(w, box->transform(), "MatchingLabel", "Matching", kFont, {{0.0f, 1.0f}, {110, -24}, {220, 44}}, TextAnchor::MiddleLeft);
    const Vec2 level{176, 92};
    struct Level {
        const char* name;
        const char* label;
        float x;
        Strictness strictness;
        Ref<Image>* image;
    };
    // Each entry carries the address of the panel field that will receive its button's image.
    // Centres 186 apart with buttons 176 wide leave gaps of 10, and the last one ends at 466 + 88
    // = 554, inside the 560-unit box.
    const Level levels[] = {{"MatchStrict", "Strict", 94, Strictness::Strict, &panel->strict},
                            {"MatchNormal", "Normal", 280, Strictness::Normal, &panel->normal},
                            {"MatchRelaxed", "Relaxed", 466, Strictness::Relaxed, &panel->relaxed}};
    for (const Level& l : levels) {
        Button* b = TextButton(w, box->transform(), l.name, l.label, kButton, {{0.0f, 1.0f}, {l.x, -100}, level},
                               choose(l.strictness), kFont);
        *l.image = b->gameObject().GetComponent<Image>();
    }
    Label(w, box->transform(), "QuickCastLabel", "Quick cast", kFont, {{0.0f, 1.0f}, {110, -200}, {220, 92}},
          TextAnchor::MiddleLeft);
    Button* toggle = TextButton(w, box->transform(), "QuickCast", "", kButton, {{0.0f, 1.0f}, {392, -200}, {304, 92}},
                                [handle] {
                                    if (DrawingSettingsPanel* p = handle.get()) p->ToggleQuickCast();
                                });
    // The toggle is built with an empty caption, and its text is handed to the panel to fill. The
    // lookup relies on TextButton naming its text child "Label"; the result is used unchecked.
    panel->quickCastValue = toggle->gameObject().transform().Find("Label")->gameObject().GetComponent<Text>();
    return panel;
}

}  // namespace ui_kit
