/*
 * Turns a purchase record into JSON text and back. Decode checks the parsed values piece by piece;
 * the helpers and the JSON library report trouble by throwing, and one handler at the end turns
 * that into an error text and an empty result. A record is therefore returned complete or not at
 * all.
 */
#include "services/player_data/purchases_file.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace PurchasesFile {

namespace {

std::string ReadId(const nlohmann::json& j, const char* what) {
    if (!j.is_string()) throw std::runtime_error(std::string(what) + " is not a text");
    const std::string id = j.get<std::string>();
    // The quoted id is cut to kMaxIdBytes, which keeps an overlong one from flooding the message.
    if (!IsItemId(id)) throw std::runtime_error(std::string(what) + " \"" + id.substr(0, kMaxIdBytes) + "\" is not an item id");
    return id;
}

int32_t ReadGold(const nlohmann::json& pending, const char* key) {
    const nlohmann::json& j = pending.at(key);
    if (!j.is_number_integer()) throw std::runtime_error(std::string("pending ") + key + " is not a whole number");
    const int64_t value = j.get<int64_t>();
    // The value is checked while still 64 bits wide: 3000000000 is refused here, where narrowing
    // it first would have changed it into another number.
    if (value < 0 || value > std::numeric_limits<int32_t>::max())
        throw std::runtime_error(std::string("pending ") + key + " is out of range");
    return static_cast<int32_t>(value);
}

}  // namespace

bool IsItemId(std::string_view id) {
    if (id.empty() || id.size() > kMaxIdBytes) return false;
    return std::all_of(id.begin(), id.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

std::string Encode(const PurchaseRecord& record) {
    nlohmann::json j;
    j["version"] = kVersion;
    j["owned"] = record.owned;
    // The key is left out when nothing is pending, and Decode takes its absence to mean just that.
    if (record.pending)
        j["pending"] = {{"item", record.pending->item}, {"goldBefore", record.pending->goldBefore}, {"price", record.pending->price}};
    return j.dump(1) + "\n";
}

std::optional<PurchaseRecord> Decode(std::string_view bytes, std::string& error) {
    try {
        const nlohmann::json j = nlohmann::json::parse(bytes);
        if (!j.is_object()) throw std::runtime_error("the top level is not an object");
        // Testing for the key first gives a missing version the same message as a wrong one.
        if (!j.contains("version") || j.at("version") != kVersion) throw std::runtime_error("not version 1");
        PurchaseRecord record;
        const nlohmann::json& owned = j.at("owned");
        if (!owned.is_array()) throw std::runtime_error("owned is not a list");
        for (const nlohmann::json& item : owned) {
            std::string id = ReadId(item, "an owned item");
            // Repeats are skipped before the limit is tested, so a list of 256 different ids
            // followed by a repeat still loads.
            if (record.Owns(id)) continue;
            if (record.owned.size() == kMaxOwned) throw std::runtime_error("more than 256 items owned");
            record.owned.push_back(std::move(id));
        }
        if (j.contains("pending")) {
            const nlohmann::json& p = j.at("pending");
            if (!p.is_object()) throw std::runtime_error("pending is not an object");
            record.pending = PurchaseRecord::Pending{ReadId(p.at("item"), "the pending item"), ReadGold(p, "goldBefore"),
                                                     ReadGold(p, "price")};
        }
        return record;
    } catch (const std::exception& e) {
        // Also receives the library's own exceptions, for malformed JSON or a missing key such as
        // "owned" or "price".
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace PurchasesFile
