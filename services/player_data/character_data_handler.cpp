/*
 * Holds one player record in memory and mirrors it to disk. Creation tries the file first and
 * falls back to a default record, which is written out at once if the file may be replaced. Reads
 * and writes share one KeptFile, so a failed load can block later saves.
 */
#include "services/player_data/character_data_handler.h"

#include "engine/platform/data_folder.h"
#include "services/player_data/player_data_file.h"

std::string CharacterDataHandler::FilePath() { return engine::DataFolder() + "/PlayerInfo.dat"; }

void CharacterDataHandler::OnCreate() {
    file_ = KeptFile(FilePath(), "player data", "player file", kMaxFileBytes);
    if (LoadPlayerData()) return;
    pData = std::make_shared<PlayerData>();
    // When the old file could be neither read nor moved aside, Write would refuse too, adding a
    // second log line.
    if (file_.mayWrite()) SavePlayerData();
}

bool CharacterDataHandler::LoadPlayerData() {
    const std::optional<std::string> bytes = file_.Read("playing with a new record and leaving the file as it is");
    if (!bytes) return false;
    std::string error;
    std::optional<PlayerData> loaded = PlayerDataFile::Decode(*bytes, error);
    if (!loaded) {
        file_.SetAside(error);
        return false;
    }
    pData = std::make_shared<PlayerData>(std::move(*loaded));
    return true;
}

bool CharacterDataHandler::SavePlayerData() { return pData && file_.Write(PlayerDataFile::Encode(*pData)); }
