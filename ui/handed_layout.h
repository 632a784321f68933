#pragma once
// The fight's controls for the hand that holds them: with the "Left-handed" setting on, every
// control and HUD piece put under this component swaps sides (its anchors, pivot and offset
// mirrored across the screen's middle), so CAST sits under the left thumb, pause in the top left
// corner, and health and score at the top right. A change of the setting (the pause panel's
// Settings page) applies at once.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class RectTransform;
}

namespace Arcwyn::UI {

class HandedLayout : public engine::ComponentT<HandedLayout> {
public:
    // A piece laid out for the right hand (the default), to mirror for the left.
    void Add(engine::RectTransform& piece);

    void OnStart() override;
    void OnDestroy() override;
    void VisitRefs(engine::RefVisitor& v) override;

    // Lays every piece out for the hand the setting names.
    void Apply();
    bool leftHanded() const { return left_; }

private:
    struct Piece {
        engine::Ref<engine::RectTransform> rect;
        engine::Vec2 anchorMin, anchorMax, pivot, anchoredPosition;  // as laid out for the right hand
    };
    std::vector<Piece> pieces_;
    bool left_ = false;
    int token_ = 0;
};

}  // namespace Arcwyn::UI
