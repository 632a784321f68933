/*
 * Answers what is owned by a linear search and settles a half-finished purchase by comparing gold.
 */
#include "services/player_data/purchase_record.h"

#include <algorithm>
#include <cstdint>

bool PurchaseRecord::Owns(const std::string& item) const {
    return std::find(owned.begin(), owned.end(), item) != owned.end();
}

bool SettlePending(PurchaseRecord& record, int32_t money) {
    if (!record.pending) return false;
    const PurchaseRecord::Pending& p = *record.pending;
    // With goldBefore 420 and price 180, money 240 means bought and 420 means not. The subtraction
    // is done in 64 bits so it cannot overflow.
    const bool paid = static_cast<int64_t>(money) == static_cast<int64_t>(p.goldBefore) - p.price;
    if (paid && !record.Owns(p.item)) record.owned.push_back(p.item);
    // Comes last, because p refers into the pending purchase.
    record.pending.reset();
    return true;
}
