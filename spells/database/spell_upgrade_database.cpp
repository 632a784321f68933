/*
 * Parses JSON text with an "upgrades" array into SpellUpgrade records and finds them by name. The
 * database owns the records through unique_ptr, while FindByName hands out plain pointers to them.
 * One shared catalogue sits in a cache that Instance reads and Unload empties, so a pointer taken
 * from it must not be used after Unload.
 */
#include "spells/database/spell_upgrade_database.h"

#include "spells/database/catalogue_loader.h"

namespace {

using Arcwyn::Spells::database::CachedCatalogue;
using Arcwyn::Spells::database::CachedOrLoaded;
using Arcwyn::Spells::database::ReadDamageType;

// Only spellID and name are required: at() throws when one is missing. The value() calls fall back
// to what the fresh record already holds, so the defaults live in SpellUpgrade alone; an entry
// without triggerChance keeps 100. A key that is present with the wrong type still throws.
std::unique_ptr<SpellUpgrade> ReadUpgrade(const nlohmann::json& j) {
    auto u = std::make_unique<SpellUpgrade>();
    u->spellID = j.at("spellID").get<int32_t>();
    u->name = j.at("name").get<std::string>();
    u->description = j.value("description", std::string());
    u->value = j.value("value", u->value);
    u->canHaveMultipleTimes = j.value("canHaveMultipleTimes", u->canHaveMultipleTimes);
    u->triggerChance = j.value("triggerChance", u->triggerChance);
    u->isDamageTypeBonus = j.value("isDamageTypeBonus", u->isDamageTypeBonus);
    u->damageType = ReadDamageType(j, "damageType");
    u->damageTypeValue = j.value("damageTypeValue", u->damageTypeValue);
    u->isRadiusBonus = j.value("isRadiusBonus", u->isRadiusBonus);
    u->radiusBonus = j.value("radiusBonus", u->radiusBonus);
    u->rainDens = j.value("rainDens", u->rainDens);
    u->rainWaves = j.value("rainWaves", u->rainWaves);
    u->isRaining = j.value("isRaining", u->isRaining);
    u->isPiercing = j.value("isPiercing", u->isPiercing);
    u->pierceCount = j.value("pierceCount", u->pierceCount);
    u->isMultiShot = j.value("isMultiShot", u->isMultiShot);
    u->multiShotCount = j.value("multiShotCount", u->multiShotCount);
    return u;
}

}  // namespace

SpellUpgradeDatabase* SpellUpgradeDatabase::Instance() {
    return CachedOrLoaded<SpellUpgradeDatabase>("Database/SpellUpgrades");
}

SpellUpgrade* SpellUpgradeDatabase::FindByName(const std::string& name) const {
    for (const auto& upgrade : upgradeList)
        if (upgrade->name == name) return upgrade.get();
    return nullptr;
}

void SpellUpgradeDatabase::Unload() { CachedCatalogue<SpellUpgradeDatabase>().reset(); }

std::unique_ptr<SpellUpgradeDatabase> SpellUpgradeDatabase::FromJson(const std::string& text, std::string* error) {
    return Arcwyn::Spells::database::ParseCatalogue<SpellUpgradeDatabase>(
        text, error, [](const nlohmann::json& root, SpellUpgradeDatabase& db) {
            // Keeps the order of the JSON array, which decides between duplicate names: FindByName
            // returns the earliest.
            for (const auto& j : root.at("upgrades")) db.upgradeList.push_back(ReadUpgrade(j));
        });
}
