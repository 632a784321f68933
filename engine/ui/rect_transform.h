#pragma once
// The layout of a UI object inside its parent's rectangle: anchors (fractions of the parent),
// a pivot (fraction of its own size), a position of the pivot relative to the anchors and a
// size added to the anchors' span, all in canvas units. The object's transform scale scales it
// (and its children) about the pivot. An object under a canvas without a RectTransform covers
// its parent's rectangle.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;
class GameObject;

class RectTransform : public ComponentT<RectTransform> {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // Anchored at one point of the parent (0..1 each way) with a fixed size.
    void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f});
    // Fills the parent, inset by `margin` canvas units on every side.
    void Stretch(float margin = 0);

    // The rectangle in screen pixels (origin bottom-left).
    Rect screenRect() const;
    // Moves the object so that its pivot lies on a screen point (pixels from the bottom-left),
    // whatever its anchors (a damage number over a character).
    void SetScreenPosition(Vec2 screenPixels);
    Vec2 screenPosition() const;
    // Size in canvas units before any scale.
    Vec2 size() const;
    Canvas* canvas() const;
    void DigestState(StateDigest& digest) const override;
};

// Where a UI object lies on the screen: its rectangle in pixels and the pixels per canvas unit
// its children are laid out with.
struct UiFrame {
    Rect rect;
    Vec2 scale{1, 1};
};
UiFrame CanvasFrame(const Canvas& canvas);
UiFrame ChildFrame(const UiFrame& parent, const GameObject& child);

// The screen rectangle of any object in a UI tree (the whole screen outside any canvas).
Rect ScreenRectOf(const GameObject& object);
// Canvas units to pixels along the tree of `object` (the canvas scale times the transform scales).
Vec2 UiScaleOf(const GameObject& object);

}  // namespace engine
