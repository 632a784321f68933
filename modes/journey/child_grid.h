#pragma once
// Lays the active UI children of its object out in rows, centred in the object's rectangle,
// so that buttons cloned under it at run time (and hidden or shown by paging) line up.
#include "engine/core/component.h"
#include "engine/core/math.h"

class ChildGrid : public engine::ComponentT<ChildGrid> {
public:
    int columns = 4;
    engine::Vec2 cellSize{100, 100};
    engine::Vec2 spacing{10, 10};

    void OnUpdate() override { Arrange(); }
    void Arrange();
};
