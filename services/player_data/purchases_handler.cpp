/*
 * Brings the purchase record into memory and finishes a purchase that was interrupted between the
 * two files. Loading comes first, then the gold in the player's record decides the pending
 * purchase, and the result is saved. Without a player record the purchase stays pending.
 */
#include "services/player_data/purchases_handler.h"

#include "engine/core/log.h"
#include "engine/core/game_object.h"
#include "engine/platform/data_folder.h"
#include "services/player_data/character_data_handler.h"
#include "services/player_data/purchases_file.h"

std::string PurchasesHandler::FilePath() { return engine::DataFolder() + "/Purchases.json"; }

void PurchasesHandler::OnCreate() {
    file_ = KeptFile(FilePath(), "purchase record", "purchases file", PurchasesFile::kMaxFileBytes);
    // An empty record is not written here; a purchases file first appears with a later Save.
    if (!Load()) record_ = std::make_shared<PurchaseRecord>();
    const CharacterDataHandler* player = gameObject().GetComponent<CharacterDataHandler>();
    const std::shared_ptr<PlayerData> record = player ? player->PData() : nullptr;
    if (!record || !record_->pending) return;
    // A copy, because SettlePending clears the pending purchase and the log line still needs its
    // item.
    const std::string item = record_->pending->item;
    SettlePending(*record_, record->money);
    engine::Log("A purchase of " + item + " left pending is settled: " + (record_->Owns(item) ? "bought" : "not bought"));
    Save();
}

bool PurchasesHandler::Load() {
    const std::optional<std::string> bytes = file_.Read("nothing bought counts and the file is left as it is");
    if (!bytes) return false;
    std::string error;
    std::optional<PurchaseRecord> loaded = PurchasesFile::Decode(*bytes, error);
    if (!loaded) {
        file_.SetAside(error);
        return false;
    }
    record_ = std::make_shared<PurchaseRecord>(std::move(*loaded));
    return true;
}

// Before creation there is no record, and the test returns false without reaching the file.
bool PurchasesHandler::Save() { return record_ && file_.Write(PurchasesFile::Encode(*record_)); }
