/*
 * Reads combos from JSON into one cached catalogue, leaving caching and error handling to the
 * shared loader templates.
 */
#include "spells/database/combo_database.h"

#include "spells/database/catalogue_loader.h"

namespace Arcwyn::Spells::database {

ComboDatabase* ComboDatabase::Instance() { return CachedOrLoaded<ComboDatabase>("Database/ComboDatabase"); }

void ComboDatabase::Unload() { CachedCatalogue<ComboDatabase>().reset(); }

// Frees the catalogue cached before, so Combo pointers taken from it become invalid. Passing null
// makes the next Instance() load the asset.
void ComboDatabase::SetInstance(std::unique_ptr<ComboDatabase> catalogue) {
    CachedCatalogue<ComboDatabase>() = std::move(catalogue);
}

std::unique_ptr<ComboDatabase> ComboDatabase::FromJson(const std::string& text, std::string* error) {
    return ParseCatalogue<ComboDatabase>(text, error, [](const nlohmann::json& root, ComboDatabase& db) {
        // `at` throws when "combos" or a name is missing, and one such record rejects the whole
        // catalogue.
        for (const auto& j : root.at("combos")) {
            auto combo = std::make_unique<Combos::Combo>();
            combo->SetComboName(j.at("name").get<std::string>());
            combo->SetComboDesc(j.value("desc", std::string()));
            combo->SetComboChain(j.value("chain", std::vector<int32_t>{}));
            combo->SetCastList(j.value("castList", std::vector<int32_t>{}));
            db.combos.push_back(std::move(combo));
        }
    });
}

}  // namespace Arcwyn::Spells::database
