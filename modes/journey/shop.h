#pragma once
// The journey shop's rules: buying an item with the player's gold, and what the items bought
// give a journey fight.
//
// A purchase writes two files, the purchases and the player file (whose layout holds the gold
// and nothing else of ours). It is kept first as pending with the gold before it, then the gold
// is taken and saved, then the item is kept as owned: however a crash or a full disk cuts in,
// the next load settles it (SettlePending) to bought-and-paid or to neither.
#include <string>
#include <vector>

#include "modes/journey/shop_catalogue.h"

class CharacterDataHandler;
class PurchasesHandler;
struct PurchaseRecord;

namespace Arcwyn::Maps {

struct PurchaseOutcome {
    bool bought = false;
    std::string line;  // what the shop says: "Bought Stout Heart for 120 gold.", or why not
};
PurchaseOutcome Buy(const ShopItem& item, CharacterDataHandler& playerFile, PurchasesHandler& purchasesFile);

// What the bought items the shop sells give every journey fight, summed.
struct Boons {
    std::vector<const ShopItem*> items;  // in the shop's order
    std::vector<std::string> upgrades;
    float health = 0;
    int talentPoints = 0;
    int secondChances = 0;
    float secondChanceHp = 0;  // the most any of them gives
};
Boons BoonsOf(const PurchaseRecord& record, const ShopCatalogue& shop);
// "+25 health, 1 talent point, a second chance, 5 talents" (empty when nothing was bought).
std::string DescribeBoons(const Boons& boons);

}  // namespace Arcwyn::Maps
