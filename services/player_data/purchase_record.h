#pragma once
// What the player bought in the journey's shop, kept in "Purchases.json" beside the player file
// (see purchases_file.h for the bytes). The gold is the player file's: a purchase takes it from
// PlayerData::money, so a purchase writes both files, the purchase first as `pending` and then,
// once the gold is taken, as owned (see Arcwyn::Maps::Shop for how a pending one is settled).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PurchaseRecord {
    // A purchase whose gold may or may not have been taken from the player file yet.
    struct Pending {
        std::string item;
        int32_t goldBefore = 0;  // the player's money when it was bought
        int32_t price = 0;
        bool operator==(const Pending&) const = default;
    };

    std::vector<std::string> owned;  // item ids, in the order bought
    std::optional<Pending> pending;

    bool Owns(const std::string& item) const;
    bool operator==(const PurchaseRecord&) const = default;
};

// Ends a pending purchase against the player's gold as the player file has it: bought when the
// gold was taken (money is goldBefore − price), else not bought at all (the gold is still
// there). True when there was one to end.
bool SettlePending(PurchaseRecord& record, int32_t money);
