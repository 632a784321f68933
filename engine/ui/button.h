#pragma once
// A button: a press and release on it (not dragged away into a scroll) calls every onClick
// listener once. Its target graphic (the Image on the same object unless set) shows the
// normal, highlighted (mouse over it), pressed or disabled colour.
#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color::Rgb(235, 235, 235);  // the mouse is over it
    Color pressedColor = Color::Rgb(200, 200, 200);
    Color disabledColor = Color::Rgb(200, 200, 200, 128);
};

class Button : public ComponentT<Button> {
public:
    UiEvent<> onClick;
    bool interactable = true;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // empty: the first graphic on this object

    // Interactable itself and under interactable canvas groups.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    bool isHighlighted() const { return highlighted_; }

    void OnCreate() override;
    void OnUpdate() override;
    void VisitRefs(RefVisitor& v) override { v(targetGraphic); }
    void DigestState(StateDigest& digest) const override;

    // Used by the event system.
    void SetPressed(bool pressed);
    void SetHighlighted(bool highlighted);
    void ApplyLook();

private:
    bool pressed_ = false;
    bool highlighted_ = false;
};

}  // namespace engine
