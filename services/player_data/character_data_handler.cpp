#include "services/player_data/character_data_handler.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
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
    std::string bytes;
    if (!engine::ReadFile(path, bytes)) {  // also refuses a folder in its place
        engine::Log("Cannot read " + path + "; playing with a new record and leaving the file as it is");
        mayWriteFile_ = false;
        return false;
    }
    std::string error;
    std::optional<PlayerData> loaded = PlayerDataFile::Decode(bytes, error);
    if (!loaded) {
        mayWriteFile_ = SetAside(path, error);
        return false;
    }
    pData = std::make_shared<PlayerData>(std::move(*loaded));
    return true;
}

bool CharacterDataHandler::SetAside(const std::string& path, const std::string& reason) {
    std::error_code ec;
    std::string aside = path + ".damaged";
    for (int n = 2; fs::exists(aside, ec) && n < 100; ++n) aside = path + ".damaged." + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        engine::Log("Damaged player data " + path + " (" + reason + ") cannot be moved aside: " + ec.message());
        return false;
    }
    engine::Log("Damaged player data " + path + " (" + reason + ") kept as " + aside + "; starting a new record");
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
