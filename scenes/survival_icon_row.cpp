/*
 * Packs the child icons side by side with a running x that starts again at zero on each update.
 */
#include "scenes/survival_icon_row.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace survival {

void IconRow::OnUpdate() {
    float x = 0;
    for (engine::Transform* child : transform().children()) {
        engine::GameObject& icon = child->gameObject();
        auto* rect = icon.GetComponent<engine::RectTransform>();
        // Icons that are hidden or about to be destroyed take no space, so later ones close the
        // gap at once.
        if (!rect || !icon.activeSelf() || icon.destroyRequested()) continue;
        rect->anchorMin = rect->anchorMax = {0.0f, 0.5f};
        rect->pivot = {0.0f, 0.5f};
        rect->anchoredPosition = {x, 0.0f};
        x += rect->sizeDelta.x + spacing;
    }
}

}  // namespace survival
