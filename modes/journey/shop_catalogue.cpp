/*
 * Reads the shop's JSON into items and refuses a catalogue that breaks the shop's rules. ReadItem
 * checks each entry by itself, while the callback in FromJson checks what only the whole list can
 * show, that no id comes twice. A broken rule throws with a message naming the item, so later code
 * can rely on the ranges without testing them again.
 */
#include "modes/journey/shop_catalogue.h"

#include <set>
#include <type_traits>

#include "engine/core/float_text.h"

#include "services/player_data/purchases_file.h"
#include "spells/database/catalogue_loader.h"

namespace Arcwyn::Maps {

namespace {

// Chosen at compile time, since InRange is used with both floats and whole numbers and
// std::to_string would write 25.0f as "25.000000".
template <class T>
std::string NumberText(T value) {
    if constexpr (std::is_floating_point_v<T>) return engine::FormatFloat(value);
    else return std::to_string(value);
}

// An optional number from 0 to `most` (0 when absent).
template <class T>
T InRange(const nlohmann::json& j, const char* key, T most, const std::string& where) {
    // The type comes from the limit passed in: 1000.0f reads a float, 10 reads an int.
    const T value = j.value(key, T{});
    // Written as a negated range because NaN fails both comparisons and is refused this way too.
    if (!(value >= T{} && value <= most))
        throw std::runtime_error(where + key + " " + NumberText(value) + " is not 0 to " + NumberText(most));
    return value;
}

std::unique_ptr<ShopItem> ReadItem(const nlohmann::json& j) {
    auto item = std::make_unique<ShopItem>();
    item->id = j.at("id").get<std::string>();
    // Built before the id is checked, so the message about a bad id can quote it.
    const std::string where = "shop item \"" + item->id + "\": ";
    if (!PurchasesFile::IsItemId(item->id))
        throw std::runtime_error(where + "an id is 1 to 64 lower-case letters, digits and _");
    item->name = j.at("name").get<std::string>();
    if (item->name.empty()) throw std::runtime_error(where + "it has no name");
    item->description = j.value("description", std::string());
    item->price = j.at("price").get<int32_t>();
    if (item->price < 1 || item->price > ShopItem::kMaxPrice)
        throw std::runtime_error(where + "price " + std::to_string(item->price) + " is not 1 to " +
                                 std::to_string(ShopItem::kMaxPrice));
    item->upgrades = j.value("upgrades", std::vector<std::string>{});
    item->health = InRange(j, "health", 1000.0f, where);
    item->talentPoints = InRange(j, "talentPoints", 10, where);
    item->secondChanceHp = InRange(j, "secondChance", 1000.0f, where);
    // An effect given as 0 counts the same as one left out. An item whose only effect is a
    // secondChance of 50 passes.
    if (item->upgrades.empty() && item->health == 0 && item->talentPoints == 0 && item->secondChanceHp == 0)
        throw std::runtime_error(where + "it does nothing");
    return item;
}

}  // namespace

ShopCatalogue* ShopCatalogue::Instance() { return Spells::database::CachedOrLoaded<ShopCatalogue>("Database/Shop"); }

void ShopCatalogue::Unload() { Spells::database::CachedCatalogue<ShopCatalogue>().reset(); }

std::unique_ptr<ShopCatalogue> ShopCatalogue::FromJson(const std::string& text, std::string* error) {
    return Spells::database::ParseCatalogue<ShopCatalogue>(text, error, [](const nlohmann::json& root, ShopCatalogue& shop) {
        std::set<std::string> ids;
        for (const auto& j : root.at("items")) {
            auto item = ReadItem(j);
            // Ownership is kept by id alone, so two items sharing one would both be granted by a
            // single purchase. The set keeps its own copy of the id, which leaves the item free to
            // be moved below.
            if (!ids.insert(item->id).second) throw std::runtime_error("shop item \"" + item->id + "\" is listed twice");
            shop.items.push_back(std::move(item));
        }
    });
}

// Null for an id the shop does not sell; a found item stays owned by the catalogue.
const ShopItem* ShopCatalogue::Find(const std::string& id) const {
    for (const auto& item : items)
        if (item->id == id) return item.get();
    return nullptr;
}

}  // namespace Arcwyn::Maps
