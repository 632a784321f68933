#pragma once
// Base of the UI elements that draw (text, images). A graphic with raycastTarget blocks
// pointer rays: it takes clicks and counts for "pointer over UI".
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace engine {

class Painter;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // The look a button gives its target graphic (normal / pressed / disabled colour).
    Color stateTint = Color::White();

    Color drawColor() const {
        return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a};
    }
    // Draws into `pixels` (screen pixels, origin bottom-left); the painter works in pixels
    // with y up and carries the canvas group alpha.
    virtual void DrawUi(Painter& painter, const Rect& pixels, Vec2 scale) const = 0;
    void DigestState(StateDigest& digest) const override;
};

}  // namespace engine
