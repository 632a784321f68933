#pragma once
// The journey shop's help in a journey fight. On the first frame the player character stands,
// it gets what the items bought give (Arcwyn::Maps::BoonsOf): more health, talents held from the
// start, second chances, and talent points, for which the talent panel opens at once. Read from
// the PurchasesHandler on the same object. Only the journey fight carries it: survival's runs
// start equal.
#include "engine/core/component.h"

class JourneyBoons : public engine::ComponentT<JourneyBoons> {
public:
    bool applied() const { return applied_; }
    void OnUpdate() override;

private:
    void Apply();
    bool applied_ = false;
};
