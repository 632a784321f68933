#pragma once
// A UI image: a sprite (or a plain rectangle without one) tinted by its colour, optionally
// filled only in part: horizontally from the left, vertically from the bottom, or radially
// clockwise from the top (cooldown clocks). fillAmount is kept within 0..1. A sliced image
// keeps its sprite's border at its size (in canvas units) and stretches the middle.
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public ComponentT<Image, Graphic> {
public:
    SpritePtr sprite;
    FillMethod fillMethod = FillMethod::None;
    bool preserveAspect = false;
    bool sliced = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

    void DrawUi(Painter& painter, const Rect& pixels, Vec2 scale) const override;
    void DigestState(StateDigest& digest) const override;

private:
    void DrawRadial(Painter& painter, const Rect& r) const;
    void DrawSliced(Painter& painter, const Rect& r, Vec2 scale) const;
    float fillAmount_ = 1.0f;
};

}  // namespace engine
