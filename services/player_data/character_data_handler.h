#pragma once
// Loads the player record when created, or writes a fresh one when there is no file yet, and
// hands it to the level select on the same object.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "services/player_data/player_data.h"

class CharacterDataHandler : public engine::ComponentT<CharacterDataHandler> {
public:
    // The record in use; empty until the component has been created. Shared, so that the level
    // select's repair of an absent list is seen by everyone holding it.
    std::shared_ptr<PlayerData> PData() const { return pData; }

    void OnCreate() override;

    // "<data folder>/PlayerInfo.dat".
    static std::string FilePath();

private:
    bool LoadPlayerData();
    void SavePlayerData();

    std::shared_ptr<PlayerData> pData;
};
