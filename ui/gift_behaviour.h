#pragma once
// A clickable scene object (a gift lying in the scenery) that disappears when it is tapped.
#include "engine/core/component.h"

class GiftBehaviour : public engine::ComponentT<GiftBehaviour> {
public:
    void OnClick() override;
};
