#pragma once
// Lines up the UI children of its object from the left, in child order, every frame: the
// cooldown icons come and go in any order and must never sit on top of each other.
#include "engine/core/component.h"

namespace survival {

class IconRow : public engine::ComponentT<IconRow> {
public:
    float spacing = 6.0f;  // canvas units between icons

    void OnUpdate() override;
};

}  // namespace survival
