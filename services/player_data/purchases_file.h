#pragma once
// The bytes of "Purchases.json": one JSON object,
//
//   {"version": 1, "owned": ["stout_heart", "phoenix_feather"],
//    "pending": {"item": "scholars_tome", "goldBefore": 420, "price": 180}}
//
// "pending" is absent when no purchase is under way. Item ids are 1 to kMaxIdBytes bytes of
// lower-case letters, digits and '_'; at most kMaxOwned are kept, each once (a repeated id is
// read once). Ids the shop does not sell (any more) are kept and do nothing. The reader refuses
// anything else with the reason; files past kMaxFileBytes are refused unread by the handler.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "services/player_data/purchase_record.h"

namespace PurchasesFile {

inline constexpr int kVersion = 1;
inline constexpr size_t kMaxIdBytes = 64;
inline constexpr size_t kMaxOwned = 256;
// kMaxOwned ids of kMaxIdBytes, quoted and separated, and the rest: under 20 KB.
inline constexpr size_t kMaxFileBytes = 64 * 1024;

bool IsItemId(std::string_view id);
std::string Encode(const PurchaseRecord& record);
std::optional<PurchaseRecord> Decode(std::string_view bytes, std::string& error);

}  // namespace PurchasesFile
