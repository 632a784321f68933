#pragma once
// What the journey's shop sells, loaded from "Database/Shop" on first use. An item is bought
// once, for its price in gold, and helps in every journey fight from then on (never in
// survival, whose board compares equal starts): talents held from the start, more health, talent
// points to spend at the start, a second chance once a fight.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Arcwyn::Maps {

struct ShopItem {
    std::string id;  // kept in the purchases file (PurchasesFile::IsItemId)
    std::string name;
    std::string description;
    int32_t price = 0;

    std::vector<std::string> upgrades;  // talents (SpellUpgrades by name) held from the start
    float health = 0;                   // added to the player's health and its most
    int32_t talentPoints = 0;           // to spend on talents as the fight starts
    float secondChanceHp = 0;           // above 0: a fall, once a fight, stands the player up with this health

    static constexpr int32_t kMaxPrice = 1000000;
};

class ShopCatalogue {
public:
    static ShopCatalogue* Instance();
    static void Unload();  // tools and tests only
    static std::unique_ptr<ShopCatalogue> FromJson(const std::string& text, std::string* error = nullptr);

    std::vector<std::unique_ptr<ShopItem>> items;  // in the shop's order

    const ShopItem* Find(const std::string& id) const;
};

}  // namespace Arcwyn::Maps
