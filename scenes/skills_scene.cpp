// "skills": the spell book. A big icon on the left; name, damage type, cooldown, gesture and
// description in the middle; a drawing of the gesture on the right.
#include "engine/core/scene_registry.h"
#include "game/constants.h"
#include "game/sound_cues.h"
#include "scenes/book_page.h"
#include "scenes/hud_kit.h"
#include "scenes/learning_screen.h"
#include "ui/skills_menu.h"

using namespace engine;
using Arcwyn::Constant::Constants;
using book_page::kCream;
using book_page::kDim;
using book_page::kGold;

namespace {

// A caption with its value to the right of it, on one line of the middle column.
void Field(World& w, Transform& page, const std::string& caption, const char* valueName, float y) {
    ui_kit::Label(w, page, caption + " Caption", caption, 30, {{0.5f, 0.5f}, {-150, y}, {200, 44}, {0, 0.5f}}, TextAnchor::MiddleLeft,
                  kDim);
    ui_kit::Label(w, page, valueName, "", 34, {{0.5f, 0.5f}, {50, y}, {300, 44}, {0, 0.5f}}, TextAnchor::MiddleLeft,
                  kCream);
}

void BuildSkills(World& w) {
    Arcwyn::Sound::MenuMusic();
    const book_page::Page page = book_page::Build(w, "SPELL BOOK");
    Transform& p = page.frame->transform();

    Image* slot = ui_kit::Picture(w, p, "Icon Slot", "sprites/hud/slot.png", {{0.5f, 0.5f}, {-390, -10}, {300, 330}});
    Image* icon = ui_kit::Picture(w, slot->transform(), Constants::SKILL_ICON, "", {{0.5f, 0.5f}, {0, 0}, {240, 240}});
    icon->preserveAspect = true;

    ui_kit::Label(w, p, Constants::SKILL_NAME, "", 56, {{0.5f, 0.5f}, {-150, 180}, {720, 80}, {0, 0.5f}},
                  TextAnchor::MiddleLeft, kGold);
    Field(w, p, "Damage", Constants::DMG_TYPE, 100);
    // The cooldown text carries its own caption ("CD: 1").
    ui_kit::Label(w, p, Constants::CD, "", 34, {{0.5f, 0.5f}, {-150, 46}, {350, 44}, {0, 0.5f}}, TextAnchor::MiddleLeft,
                  kCream);
    Field(w, p, "Gesture", Constants::GESTURE, -8);
    ui_kit::Label(w, p, Constants::SKILL_DESC, "", 32, {{0.5f, 0.5f}, {-150, -50}, {440, 230}, {0, 1}},
                  TextAnchor::UpperLeft, kCream);

    // How to draw it, and the Record button under it (learning_screen).
    Image* sketchBack = ui_kit::Picture(w, p, "Sketch Slot", "sprites/hud/slot.png", {{0.5f, 0.5f}, {420, -20}, {240, 236}});
    Image* sketch = ui_kit::Picture(w, sketchBack->transform(), "Gesture Sketch", "", {{0.5f, 0.5f}, {0, 0}, {204, 204}});
    sketch->preserveAspect = true;
    ui_kit::Label(w, p, "Sketch Caption", "Draw it like this", hud_kit::kMinText, {{0.5f, 0.5f}, {420, 118}, {300, 40}},
                  TextAnchor::MiddleCenter, kDim);

    auto* menu = w.CreateObject("Skills")->AddComponent<SkillsMenu>();
    menu->gestureSketch = sketch;
    book_page::Buttons(w, page.canvas->transform(), Ref<SkillsMenu>(menu));
    learning_screen::Build(w, page);
}

}  // namespace

ARCWYN_SCENE("skills", BuildSkills);
