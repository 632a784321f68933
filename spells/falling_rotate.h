#pragma once
// Tilts a rain drop to a fixed orientation; the rain calls SetRotation on each drop.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Arcwyn::Spells {

class FallingRotate : public engine::ComponentT<FallingRotate> {
public:
    engine::Vec3 rotation{};  // Euler angles in degrees

    void SetRotation();
};

}  // namespace Arcwyn::Spells
