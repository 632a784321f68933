/*
 * Keeps a button's colour in step with its state: both setters, creation and the frame update end
 * in ApplyLook, which writes one colour of the block into the target graphic's stateTint.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/core/state_digest.h"
#include "engine/ui/canvas_group.h"

namespace engine {

bool Button::IsInteractable() const { return interactable && GroupStateOf(gameObject()).interactable; }

void Button::OnCreate() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
    ApplyLook();
}

// Repeated each frame because interactable, colors and the groups above can change without a
// setter.
void Button::OnUpdate() { ApplyLook(); }

void Button::SetPressed(bool pressed) {
    pressed_ = pressed;
    ApplyLook();
}

void Button::SetHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    ApplyLook();
}

void Button::ApplyLook() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // Disabled beats pressed and pressed beats highlighted, so a button held under the mouse shows
    // pressedColor.
    g->stateTint = !IsInteractable() ? colors.disabledColor
                   : pressed_        ? colors.pressedColor
                   : highlighted_    ? colors.highlightedColor
                                     : colors.normalColor;
}

void Button::DigestState(StateDigest& digest) const {
    digest.Value(interactable);
    digest.Value(pressed_);
}

}  // namespace engine
