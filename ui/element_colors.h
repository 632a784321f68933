#pragma once
// The colour of each damage type as the fight shows it (weakness badges, weakness hits, death
// bursts): the light and the dark end of its badge.
#include "engine/core/math.h"
#include "spells/damage_types.h"

namespace Arcwyn::UI {

struct ElementColors {
    engine::Color light;
    engine::Color dark;
};

inline ElementColors ElementColorsOf(Spells::DamageTypes type) {
    using engine::Color;
    switch (type) {
        case Spells::DamageTypes::Fire: return {Color::Rgb(255, 154, 58), Color::Rgb(160, 32, 10)};
        case Spells::DamageTypes::Ice: return {Color::Rgb(191, 244, 255), Color::Rgb(42, 138, 200)};
        case Spells::DamageTypes::Cold: return {Color::Rgb(106, 124, 240), Color::Rgb(26, 26, 106)};
        case Spells::DamageTypes::Poison: return {Color::Rgb(184, 240, 96), Color::Rgb(42, 122, 26)};
        case Spells::DamageTypes::Physical: break;
    }
    return {Color::Rgb(216, 220, 228), Color::Rgb(106, 112, 128)};
}

}  // namespace Arcwyn::UI
