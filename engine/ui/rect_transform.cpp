/*
 * Finds where a UI object lies on screen by walking up its parents to a canvas or a root, then
 * applying anchors, offsets, pivot and scale on the way back down. Nothing is cached, so each
 * query repeats the walk and sees the current screen size and parent layout. Offsets and sizes are
 * stored in canvas units, while the resulting rectangles are in screen pixels with y up; the
 * accumulated scale converts between them.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/state_digest.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

Rect WholeScreen() { return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// The walk stops at the first object with a canvas, which takes the whole screen whatever its own
// anchors or parents say. A root without a canvas also covers the screen, at scale 1.
UiFrame FrameOf(const GameObject& obj) {
    if (const Canvas* canvas = obj.GetComponent<Canvas>()) return CanvasFrame(*canvas);
    const Transform* parent = obj.transform().parent();
    if (!parent) return {WholeScreen(), {1, 1}};
    return ChildFrame(FrameOf(parent->gameObject()), obj);
}

}  // namespace

UiFrame CanvasFrame(const Canvas& canvas) {
    const float s = canvas.scaleFactor();
    return {WholeScreen(), {s, s}};
}

UiFrame ChildFrame(const UiFrame& outer, const GameObject& obj) {
    const RectTransform* rt = obj.GetComponent<RectTransform>();
    const Vec3 ls = obj.transform().localScale();
    const Vec2 scale{outer.scale.x * ls.x, outer.scale.y * ls.y};
    const Rect& p = outer.rect;
    if (!rt) {
        // Covers the parent, scaled about its centre.
        const Vec2 c = p.center();
        const Vec2 size{p.width * ls.x, p.height * ls.y};
        return {{c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y}, scale};
    }
    const Vec2 aMin{p.x + rt->anchorMin.x * p.width, p.y + rt->anchorMin.y * p.height};
    const Vec2 aMax{p.x + rt->anchorMax.x * p.width, p.y + rt->anchorMax.y * p.height};
    // Size is the anchors' distance plus sizeDelta in outer units: anchors at 0.25 and 0.75 of an
    // 800 pixel parent with sizeDelta -20 at scale 2 give 400 - 40 = 360.
    const Vec2 span{aMax.x - aMin.x + rt->sizeDelta.x * outer.scale.x, aMax.y - aMin.y + rt->sizeDelta.y * outer.scale.y};
    const Vec2 pivotAt{Lerp(aMin.x, aMax.x, rt->pivot.x) + rt->anchoredPosition.x * outer.scale.x,
                       Lerp(aMin.y, aMax.y, rt->pivot.y) + rt->anchoredPosition.y * outer.scale.y};
    // The object's own scale comes in only here, so it resizes about the pivot without moving it:
    // a width of 100 doubled about a centre pivot at 400 runs from 300 to 500.
    const Vec2 size{span.x * ls.x, span.y * ls.y};
    return {{pivotAt.x - rt->pivot.x * size.x, pivotAt.y - rt->pivot.y * size.y, size.x, size.y}, scale};
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt) {
    // With both anchors on one point their distance is zero, so sizeDelta alone is the size.
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    pivot = pivotAt;
}

void RectTransform::Stretch(float margin) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {};
    // Twice the margin, since it is taken from both sides: a margin of 10 makes the size 20 less,
    // and the centred pivot splits that evenly.
    sizeDelta = {-2 * margin, -2 * margin};
}

Rect RectTransform::screenRect() const { return FrameOf(gameObject()).rect; }

Vec2 RectTransform::screenPosition() const {
    const Rect r = screenRect();
    return {r.x + pivot.x * r.width, r.y + pivot.y * r.height};
}

void RectTransform::SetScreenPosition(Vec2 p) {
    // Shift the anchored position by the distance still to go, in the parent's canvas units.
    const Vec2 now = screenPosition();
    const Transform* parent = gameObject().transform().parent();
    const Vec2 scale = parent ? UiScaleOf(parent->gameObject()) : Vec2{1, 1};
    // At a parent scale of 2, moving 30 pixels adds 15 units. A zero scale divides by 1 instead.
    anchoredPosition = {anchoredPosition.x + (p.x - now.x) / (scale.x != 0 ? scale.x : 1.0f),
                        anchoredPosition.y + (p.y - now.y) / (scale.y != 0 ? scale.y : 1.0f)};
}

// Dividing by the object's full scale also takes out its own local scale: 360 pixels at a total
// scale of 2 are 180 units. An axis scaled to zero reports 0.
Vec2 RectTransform::size() const {
    const Rect r = screenRect();
    const Vec2 s = UiScaleOf(gameObject());
    return {s.x != 0 ? r.width / s.x : 0, s.y != 0 ? r.height / s.y : 0};
}

Canvas* RectTransform::canvas() const { return const_cast<GameObject&>(gameObject()).GetComponentInParent<Canvas>(); }

Rect ScreenRectOf(const GameObject& object) { return FrameOf(object).rect; }

Vec2 UiScaleOf(const GameObject& object) { return FrameOf(object).scale; }

// Digests the stored layout values, not the rectangle derived from them, which would vary with the
// screen size.
void RectTransform::DigestState(StateDigest& digest) const {
    digest.Value(anchorMin);
    digest.Value(anchorMax);
    digest.Value(pivot);
    digest.Value(anchoredPosition);
    digest.Value(sizeDelta);
}

}  // namespace engine
