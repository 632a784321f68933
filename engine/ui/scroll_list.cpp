/*
 * Keeps a scroll offset within the content's ends and writes it to the content's anchored
 * position. Drag calls move the content at once and add up the distance; OnUpdate turns that
 * distance into a velocity and, after the drag has ended, lets the list glide and slow down.
 * Layout runs first in each update, so the limits match the current entries.
 */
#include "engine/ui/scroll_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {

namespace {
constexpr float kRestingSpeed = 10.0f;  // canvas units per second below which a flick ends
}  // namespace

void ScrollList::OnStart() { Layout(); }

void ScrollList::OnUpdate() {
    Layout();
    // Unscaled time: lists scroll in paused menus too.
    const float dt = Time::unscaledDeltaTime();
    // A zero step would divide by zero below; the dragged distance waits for the next update.
    if (dt <= 0) return;
    if (dragging_) {
        // The speed of the last frames, smoothed, is what a release carries on with.
        velocity_ = Lerp(velocity_, dragThisFrame_ / dt, std::min(1.0f, dt * 10.0f));
        // Cleared so that a finger held still feeds in zeros and the velocity fades before
        // release.
        dragThisFrame_ = 0;
        return;
    }
    if (!inertia || std::fabs(velocity_) < kRestingSpeed) {
        velocity_ = 0;
        return;
    }
    const float before = offset_;
    SetScrollOffset(offset_ + velocity_ * dt);
    // An offset that did not move means an end was reached, so the glide stops. Raising the rate
    // to dt makes the slowdown independent of the frame rate.
    velocity_ = offset_ == before ? 0.0f : velocity_ * std::pow(decelerationRate, dt);
}

void ScrollList::BeginDrag() {
    dragging_ = true;
    velocity_ = 0;
    dragThisFrame_ = 0;
}

void ScrollList::EndDrag() { dragging_ = false; }

void ScrollList::Stop() { velocity_ = 0; }

float ScrollList::maxScrollOffset() const {
    const RectTransform* c = content.get();
    if (!c) return 0;
    const RectTransform* viewport = gameObject().GetComponent<RectTransform>();
    const float viewH = viewport ? viewport->size().y : 0;
    // Layout puts both vertical anchors on the top edge, so sizeDelta.y is the full content
    // height. Content of 500 in a view of 300 scrolls by 200; shorter content gives 0.
    return std::max(0.0f, c->sizeDelta.y - viewH);
}

void ScrollList::SetScrollOffset(float offset) {
    offset_ = std::clamp(offset, 0.0f, maxScrollOffset());
    if (RectTransform* c = content.get()) c->anchoredPosition.y = offset_;
}

void ScrollList::DragBy(float pixels) {
    const float scale = UiScaleOf(gameObject()).y;
    const float units = pixels / (scale > 0 ? scale : 1.0f);
    SetScrollOffset(offset_ + units);
    dragThisFrame_ += units;
}

void ScrollList::Wheel(float steps) {
    velocity_ = 0;
    // Positive steps move towards the top.
    SetScrollOffset(offset_ - steps * wheelStep);
}

void ScrollList::Layout() {
    RectTransform* c = content.get();
    if (!c) return;
    // The content hangs from the viewport's top edge and spans its width.
    c->anchorMin = {0, 1};
    c->anchorMax = {1, 1};
    c->pivot = {0.5f, 1};
    c->sizeDelta.x = 0;
    if (stackChildren) {
        float y = padding;
        bool any = false;
        for (Transform* child : c->transform().children()) {
            GameObject& entry = child->gameObject();
            if (!entry.activeSelf()) continue;
            auto* rt = entry.GetComponent<RectTransform>();
            if (!rt) rt = entry.AddComponent<RectTransform>();
            rt->anchorMin = {rt->anchorMin.x, 1};
            rt->anchorMax = {rt->anchorMax.x, 1};
            rt->pivot = {rt->pivot.x, 1};
            rt->anchoredPosition.y = -y;
            y += rt->sizeDelta.y + spacing;
            any = true;
        }
        // Removes the spacing added after the last entry. Two entries 40 high with padding and
        // spacing 8 bring y to 104, and the height is 104 - 8 + 8 = 104.
        c->sizeDelta.y = any ? y - spacing + padding : 0;
    }
    // Clamps again, since the content may have become shorter.
    SetScrollOffset(offset_);
}

}  // namespace engine
