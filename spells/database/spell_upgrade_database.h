#pragma once
// The upgrade (talent) catalogue, loaded from "Database/SpellUpgrades" on first use.
#include <memory>
#include <string>
#include <vector>

#include "spells/spell_upgrade.h"

class SpellUpgradeDatabase {
public:
    static SpellUpgradeDatabase* Instance();
    static void Unload();  // tools and tests only
    static std::unique_ptr<SpellUpgradeDatabase> FromJson(const std::string& text, std::string* error = nullptr);

    std::vector<std::unique_ptr<SpellUpgrade>> upgradeList;

    // The first upgrade of that name (exact text), or null.
    SpellUpgrade* FindByName(const std::string& name) const;
};
