#pragma once
// The first-time hint at the bottom of the screen: it fades away once the player has cast a
// spell.
#include "engine/core/component.h"

namespace survival {

class CastHint : public engine::ComponentT<CastHint> {
public:
    float fadeSeconds = 1.5f;

    void OnUpdate() override;

private:
    float fading_ = -1;  // seconds into the fade; negative until the first cast
};

}  // namespace survival
