#include "services/player_data/purchases_handler.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/game_object.h"
#include "engine/platform/data_folder.h"
#include "services/player_data/character_data_handler.h"
#include "services/player_data/damaged_file.h"
#include "services/player_data/purchases_file.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kWhat = "purchases";
}

std::string PurchasesHandler::FilePath() { return engine::DataFolder() + "/Purchases.json"; }

void PurchasesHandler::OnCreate() {
    if (!Load()) record_ = std::make_shared<PurchaseRecord>();
    const CharacterDataHandler* player = gameObject().GetComponent<CharacterDataHandler>();
    const std::shared_ptr<PlayerData> record = player ? player->PData() : nullptr;
    if (!record || !record_->pending) return;
    const std::string item = record_->pending->item;
    SettlePending(*record_, record->money);
    engine::Log("A purchase of " + item + " left pending is settled: " + (record_->Owns(item) ? "bought" : "not bought"));
    Save();
}

bool PurchasesHandler::Load() {
    const std::string path = FilePath();
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return false;
    if (const uintmax_t size = fs::file_size(path, ec); !ec && size > PurchasesFile::kMaxFileBytes) {
        mayWriteFile_ = SetAsideDamaged(path, kWhat, std::to_string(size) + " bytes, more than the " +
                                                         std::to_string(PurchasesFile::kMaxFileBytes) + " it may hold");
        return false;
    }
    std::string bytes;
    if (!engine::ReadFile(path, bytes)) {
        engine::Log("Cannot read " + path + "; nothing bought counts and the file is left as it is");
        mayWriteFile_ = false;
        return false;
    }
    std::string error;
    std::optional<PurchaseRecord> loaded = PurchasesFile::Decode(bytes, error);
    if (!loaded) {
        mayWriteFile_ = SetAsideDamaged(path, kWhat, error);
        return false;
    }
    record_ = std::make_shared<PurchaseRecord>(std::move(*loaded));
    return true;
}

bool PurchasesHandler::Save() {
    if (!record_) return false;
    if (!mayWriteFile_) {
        engine::Log("The purchases are not saved: " + FilePath() + " is left as it is");
        return false;
    }
    std::string error;
    if (engine::WriteFileAtomically(FilePath(), PurchasesFile::Encode(*record_), &error)) return true;
    engine::Log("Cannot write the purchases: " + error);
    return false;
}
