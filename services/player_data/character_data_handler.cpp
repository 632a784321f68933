#include "services/player_data/character_data_handler.h"

#include "engine/platform/data_folder.h"

std::string CharacterDataHandler::FilePath() { return engine::DataFolder() + "/PlayerInfo.dat"; }

void CharacterDataHandler::OnCreate() {
    if (LoadPlayerData()) return;
    pData = std::make_shared<PlayerData>();
    SavePlayerData();
}

// Filled in with the file reader.
bool CharacterDataHandler::LoadPlayerData() { return false; }
void CharacterDataHandler::SavePlayerData() {}
