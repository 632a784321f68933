#pragma once
// A clickable scene object (a gift that came into the fight) that disappears when it is tapped:
// a click on the object itself, or on a Button on the same object when the gift is part of the
// HUD (where a tap on it draws no stroke).
#include "engine/core/component.h"

class GiftBehaviour : public engine::ComponentT<GiftBehaviour> {
public:
    void OnStart() override;
    void OnClick() override;
};
