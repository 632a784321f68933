/*
 * Maps damage types to display names and back through one table, which keeps both directions in
 * step.
 */
#include "spells/damage_types.h"

#include <array>

namespace Arcwyn::Spells {

namespace {
// Indexed by the enum's value, so the order must follow DamageTypes.
constexpr std::array<std::string_view, kDamageTypeCount> kNames = {"Physical", "Fire", "Ice", "Cold", "Poison"};
}

std::string DamageTypeName(DamageTypes type) {
    const auto index = static_cast<int32_t>(type);
    if (index >= 0 && index < kDamageTypeCount) return std::string(kNames[static_cast<size_t>(index)]);
    // Negative values end here too: -1 gives "-1".
    return std::to_string(index);
}

std::optional<DamageTypes> DamageTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<DamageTypes>(i);
    return std::nullopt;
}

}  // namespace Arcwyn::Spells
