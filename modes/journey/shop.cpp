/*
 * Sells one item at a time and sums up what the owned items give a fight. Buy works on the shared
 * player and purchase records and saves each through its handler, in an order that leaves a
 * pending note on disk while the gold changes. BoonsOf matches the owned ids against the
 * catalogue, and DescribeBoons turns that sum into a line of text.
 */
#include "modes/journey/shop.h"

#include <algorithm>

#include "engine/core/float_text.h"
#include "engine/core/log.h"
#include "services/player_data/character_data_handler.h"
#include "services/player_data/purchases_file.h"
#include "services/player_data/purchases_handler.h"

namespace Arcwyn::Maps {

namespace {

constexpr const char* kNotSaved = "Could not save the purchase; no gold was spent.";

std::string Count(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

// All refusals come before the first change, so a refused purchase leaves both records and both
// files as they were.
PurchaseOutcome Buy(const ShopItem& item, CharacterDataHandler& playerFile, PurchasesHandler& purchasesFile) {
    const std::shared_ptr<PlayerData> player = playerFile.PData();
    const std::shared_ptr<PurchaseRecord> bought = purchasesFile.Purchases();
    if (!player || !bought) return {false, "The shop cannot read your record."};
    if (bought->Owns(item.id)) return {false, "You already have " + item.name + "."};
    if (player->money < item.price)
        return {false, "Not enough gold: " + item.name + " costs " + std::to_string(item.price) + " and you have " +
                           std::to_string(player->money) + "."};
    if (bought->owned.size() >= PurchasesFile::kMaxOwned) return {false, "You cannot carry any more."};

    const int32_t before = player->money;
    // The note holds the gold before as well as the price: with 500 gold and a price of 120, a
    // player file with 500 is unpaid and one with 380 is paid.
    bought->pending = PurchaseRecord::Pending{item.id, before, item.price};
    // The note must be on disk before any gold is taken. If this save fails, only the note in
    // memory has to be undone.
    if (!purchasesFile.Save()) {
        bought->pending.reset();
        return {false, kNotSaved};
    }
    player->money = before - item.price;
    if (!playerFile.SavePlayerData()) {
        // Puts the gold in memory back, so that a later save of the player does not charge for an
        // item that was not handed over.
        player->money = before;
        bought->pending.reset();
        purchasesFile.Save();  // if this fails too, the pending one is settled as not bought at the next load
        return {false, kNotSaved};
    }
    // The item becomes owned only after the payment is saved. From here the purchase stands, so
    // the result of the last save does not change the answer.
    bought->owned.push_back(item.id);
    bought->pending.reset();
    // If this fails, the pending purchase on disk is settled as bought at the next load.
    purchasesFile.Save();
    engine::Log("shop: " + item.id + " bought for " + std::to_string(item.price) + " gold; " +
                std::to_string(player->money) + " left");
    return {true, "Bought " + item.name + " for " + std::to_string(item.price) + " gold."};
}

// The pointers in the result belong to the catalogue and must not outlive it. Owned ids that the
// shop does not list add nothing.
Boons BoonsOf(const PurchaseRecord& record, const ShopCatalogue& shop) {
    Boons boons;
    for (const auto& item : shop.items) {
        if (!record.Owns(item->id)) continue;
        boons.items.push_back(item.get());
        boons.upgrades.insert(boons.upgrades.end(), item->upgrades.begin(), item->upgrades.end());
        boons.health += item->health;
        boons.talentPoints += item->talentPoints;
        if (item->secondChanceHp > 0) {
            ++boons.secondChances;
            // Chances add up but their health does not: items giving 30 and 50 make two chances,
            // each listed at 50.
            boons.secondChanceHp = std::max(boons.secondChanceHp, item->secondChanceHp);
        }
    }
    return boons;
}

std::string DescribeBoons(const Boons& boons) {
    std::vector<std::string> parts;
    // An effect of zero adds no part, so items that give only health read "+25 health" with no
    // stray commas.
    if (boons.health > 0) parts.push_back("+" + engine::FormatFloat(boons.health) + " health");
    if (boons.talentPoints > 0) parts.push_back(Count(boons.talentPoints, "talent point", "talent points"));
    if (boons.secondChances == 1) parts.push_back("a second chance");
    if (boons.secondChances > 1) parts.push_back(Count(boons.secondChances, "second chance", "second chances"));
    if (!boons.upgrades.empty()) parts.push_back(Count(static_cast<int>(boons.upgrades.size()), "talent", "talents"));
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

}  // namespace Arcwyn::Maps
