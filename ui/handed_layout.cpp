/*
 * Mirrors registered HUD pieces left to right when the left-handed setting is on. Add records each
 * piece's right-handed layout, and Apply writes either that record or its mirror image. OnStart
 * applies it once and subscribes to setting changes until OnDestroy.
 */
#include "ui/handed_layout.h"

#include "engine/ui/rect_transform.h"
#include "game/settings.h"

namespace Arcwyn::UI {

void HandedLayout::VisitRefs(engine::RefVisitor& v) {
    for (Piece& p : pieces_) v(p.rect);
}

// The piece must still be in its right-handed layout here. One added after OnStart stays as it is
// until the next Apply.
void HandedLayout::Add(engine::RectTransform& piece) {
    pieces_.push_back({&piece, piece.anchorMin, piece.anchorMax, piece.pivot, piece.anchoredPosition});
}

void HandedLayout::OnStart() {
    Apply();
    token_ = Settings::OnSettingChanged().Subscribe([self = engine::Ref<HandedLayout>(this)](std::string_view key) {
        if (key != Settings::kLeftHanded.key) return;
        if (HandedLayout* layout = self.get()) layout->Apply();
    });
}

void HandedLayout::OnDestroy() { Settings::OnSettingChanged().Unsubscribe(token_); }

void HandedLayout::Apply() {
    left_ = Settings::kLeftHanded.Get();
    for (const Piece& p : pieces_) {
        engine::RectTransform* r = p.rect.get();
        if (!r) continue;
        if (!left_) {
            r->anchorMin = p.anchorMin;
            r->anchorMax = p.anchorMax;
            r->pivot = p.pivot;
            r->anchoredPosition = p.anchoredPosition;
            continue;
        }
        // Left and right edges trade places so that min stays below max: anchors 0.8 to 1 become 0
        // to 0.2. Working from the record, not the current values, lets Apply run repeatedly
        // without flipping back.
        r->anchorMin = {1 - p.anchorMax.x, p.anchorMin.y};
        r->anchorMax = {1 - p.anchorMin.x, p.anchorMax.y};
        r->pivot = {1 - p.pivot.x, p.pivot.y};
        r->anchoredPosition = {-p.anchoredPosition.x, p.anchoredPosition.y};
    }
}

}  // namespace Arcwyn::UI
