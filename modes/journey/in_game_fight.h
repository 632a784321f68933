#pragma once
// The map-journey fight's starter: on its first frame it finds the fight driver on its own
// object and switches gesture input on.
#include "engine/core/component.h"

class IngameMain;

class InGameFight : public engine::ComponentT<InGameFight> {
public:
    engine::Ref<IngameMain> main;  // empty until the first frame

    void OnUpdate() override;
    void VisitRefs(engine::RefVisitor& v) override;
};
