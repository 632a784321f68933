#include "services/player_data/character_data_handler.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "services/player_data/damaged_file.h"
#include "services/player_data/player_data_file.h"

namespace fs = std::filesystem;

std::string CharacterDataHandler::FilePath() { return engine::DataFolder() + "/PlayerInfo.dat"; }

void CharacterDataHandler::OnCreate() {
    if (LoadPlayerData()) return;
    pData = std::make_shared<PlayerData>();
    if (mayWriteFile_) SavePlayerData();
}

bool CharacterDataHandler::LoadPlayerData() {
    const std::string path = FilePath();
    std::error_code ec;
    if (!fs::exists(path, ec)) return false;
    // Larger than any record: refused unread, so that loading stays within its memory budget.
    if (const uintmax_t size = fs::file_size(path, ec); !ec && size > kMaxFileBytes) {
        mayWriteFile_ = SetAsideDamaged(path, "player data", std::to_string(size) + " bytes, more than the " + std::to_string(kMaxFileBytes) +
                                           " a player file may hold");
        return false;
    }
    std::string bytes;
    if (!engine::ReadFile(path, bytes)) {  // also refuses a folder in its place
        engine::Log("Cannot read " + path + "; playing with a new record and leaving the file as it is");
        mayWriteFile_ = false;
        return false;
    }
    std::string error;
    std::optional<PlayerData> loaded = PlayerDataFile::Decode(bytes, error);
    if (!loaded) {
        mayWriteFile_ = SetAsideDamaged(path, "player data", error);
        return false;
    }
    pData = std::make_shared<PlayerData>(std::move(*loaded));
    return true;
}

bool CharacterDataHandler::SavePlayerData() {
    if (!pData) return false;
    if (!mayWriteFile_) {
        engine::Log("The player data is not saved: " + FilePath() + " is left as it is");
        return false;
    }
    std::string error;
    if (engine::WriteFileAtomically(FilePath(), PlayerDataFile::Encode(*pData), &error)) return true;
    engine::Log("Cannot write the player data: " + error);
    return false;
}
