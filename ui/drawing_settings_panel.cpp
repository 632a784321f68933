/*
 * Writes each choice to the saved settings and then redraws from what is saved. The panel keeps no
 * copy of its own, so Refresh must follow every change.
 */
#include "ui/drawing_settings_panel.h"

#include "gesture/cast_settings.h"

using Arcwyn::Gestures::Strictness;

void DrawingSettingsPanel::OnStart() { Refresh(); }

void DrawingSettingsPanel::VisitRefs(engine::RefVisitor& v) {
    v(strict);
    v(normal);
    v(relaxed);
    v(quickCastValue);
}

void DrawingSettingsPanel::Choose(Strictness strictness) {
    Arcwyn::Gestures::SaveStrictness(strictness);
    Refresh();
}

void DrawingSettingsPanel::ToggleQuickCast() {
    Arcwyn::Gestures::SetQuickCast(!Arcwyn::Gestures::QuickCastOn());
    Refresh();
}

void DrawingSettingsPanel::Refresh() const {
    const Strictness saved = Arcwyn::Gestures::SavedStrictness();
    // The rows point at the member references, and every button is redrawn each time, so the one
    // lit before goes back to otherLook. A button without an image is passed over.
    const std::pair<const engine::Ref<engine::Image>*, Strictness> buttons[] = {
        {&strict, Strictness::Strict}, {&normal, Strictness::Normal}, {&relaxed, Strictness::Relaxed}};
    for (const auto& [image, level] : buttons)
        if (engine::Image* i = image->get()) i->sprite = level == saved ? chosenLook : otherLook;
    if (engine::Text* t = quickCastValue.get()) t->text = Arcwyn::Gestures::QuickCastOn() ? "On" : "Off";
}
