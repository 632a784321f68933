/*
 * Builds the shared HUD widgets on top of ui_kit, which creates the objects, while this code adds
 * the sprite paths, colours and components. A panel comes back closed, so callers fill it through
 * the returned window and open it later. Plates and buttons are usable at once.
 */
#include "scenes/hud_kit.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/window.h"
#include "ui/tap_guard.h"

using namespace engine;

namespace hud_kit {

namespace {
// The rounded corners of the button sprites, in their pixels.
constexpr float kButtonCorner = 24;
}  // namespace

std::string HudSprite(const char* name) { return std::string("sprites/hud/") + name + ".png"; }

Image* Plate(World& w, Transform& parent, const std::string& name, const ui_kit::Layout& layout) {
    return ui_kit::Picture(w, parent, name, "", layout, kPlate);
}

Window* Panel(World& w, Transform& canvas, const std::string& name, Vec2 size) {
    GameObject* panel = ui_kit::Panel(w, canvas, name, {{0.5f, 0.5f}, {0, 0}, size});
    Image* dim = ui_kit::Picture(w, panel->transform(), "Dim", "", {}, {0, 0, 0, 0.5f});
    // The negative inset pushes each edge 2000 units past the panel, covering the screen around
    // it. Created before the frame, the dim stays behind it.
    dim->gameObject().GetComponent<RectTransform>()->Stretch(-2000);
    ui_kit::Picture(w, panel->transform(), name + " Frame", HudSprite("panel"), {{0.5f, 0.5f}, {0, 0}, size});
    Window* window = panel->AddComponent<Window>();
    panel->AddComponent<Arcwyn::UI::TapGuard>()->window = window;  // after the window: its group comes first
    panel->SetActive(false);
    return window;
}

engine::Button* Button(World& w, Transform& parent, const std::string& name, const std::string& label,
                       const char* sprite, const ui_kit::Layout& layout, std::function<void()> onClick, int fontSize) {
    engine::Button* button = ui_kit::TextButton(w, parent, name, label, HudSprite(sprite), layout, std::move(onClick), fontSize);
    // Slicing needs both the border and the flag: the 24-pixel corners keep their size while the
    // middle stretches. A button without a loaded sprite is left as it is.
    if (auto* face = button->gameObject().GetComponent<Image>(); face && face->sprite) {
        face->sprite->SetBorder({kButtonCorner, kButtonCorner, kButtonCorner, kButtonCorner});
        face->sliced = true;
    }
    return button;
}

}  // namespace hud_kit
