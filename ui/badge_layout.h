#pragma once
// Places the weakness badges of a fight every frame so that no two overlap. Each badge wants to
// sit over its enemy; the badges are placed from the enemy nearest the player outwards, and one
// that would touch a badge already placed stacks above it (at most three rows up) or, when those
// are taken too, moves along to the right; a thin stem then joins it to its enemy.
#include "engine/core/component.h"

namespace Arcwyn::UI {

class BadgeLayout : public engine::ComponentT<BadgeLayout> {
public:
    float gap = 0.08f;  // world units between badges

    void OnUpdate() override;
};

}  // namespace Arcwyn::UI
