#include "engine/ui/scroll_list.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

void ScrollList::OnStart() { Layout(); }

void ScrollList::OnUpdate() { Layout(); }

float ScrollList::maxScrollOffset() const {
    const RectTransform* c = content.get();
    if (!c) return 0;
    const RectTransform* viewport = gameObject().GetComponent<RectTransform>();
    const float viewH = viewport ? viewport->size().y : 0;
    return std::max(0.0f, c->sizeDelta.y - viewH);
}

void ScrollList::SetScrollOffset(float offset) {
    offset_ = std::clamp(offset, 0.0f, maxScrollOffset());
    if (RectTransform* c = content.get()) c->anchoredPosition.y = offset_;
}

void ScrollList::DragBy(float pixels) {
    const float scale = UiScaleOf(gameObject()).y;
    SetScrollOffset(offset_ + pixels / (scale > 0 ? scale : 1.0f));
}

void ScrollList::Wheel(float steps) { SetScrollOffset(offset_ - steps * wheelStep); }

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
        c->sizeDelta.y = any ? y - spacing + padding : 0;
    }
    SetScrollOffset(offset_);
}

}  // namespace engine
