#pragma once
// The five damage types. Every enemy is weak to one of them; the names are shown to players.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Arcwyn::Spells {

enum class DamageTypes : int32_t {
    Physical = 0,
    Fire = 1,
    Ice = 2,
    Cold = 3,
    Poison = 4,
};

inline constexpr int kDamageTypeCount = 5;

// "Physical", "Fire", "Ice", "Cold", "Poison"; the decimal value for anything else.
std::string DamageTypeName(DamageTypes type);
// Inverse of DamageTypeName (exact, case-sensitive); nothing for an unknown name.
std::optional<DamageTypes> DamageTypeFromName(std::string_view name);

}  // namespace Arcwyn::Spells
