#pragma once
// Loads the player record when created, or writes a fresh one when there is no file yet, and
// hands it to the level select on the same object. A file that cannot be read as a record (or is
// larger than kMaxFileBytes) is moved aside to the first free name of "PlayerInfo.dat.damaged",
// "PlayerInfo.dat.damaged.2", ... (never deleted, never replacing an older one) and replaced by a
// fresh record.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "services/player_data/kept_file.h"
#include "services/player_data/player_data.h"

class CharacterDataHandler : public engine::ComponentT<CharacterDataHandler> {
public:
    // The record in use; empty until the component has been created. Shared, so that the level
    // select's repair of an absent list is seen by everyone holding it.
    std::shared_ptr<PlayerData> PData() const { return pData; }

    void OnCreate() override;
    // Writes the record to the file at once, atomically (a crash leaves the old file or the new,
    // never half of one); false, with a log line, when it could not. A file that was there but
    // could be neither read nor moved aside is never overwritten.
    bool SavePlayerData();

    // "<data folder>/PlayerInfo.dat".
    static std::string FilePath();
    // A record of a thousand levels takes 22 KB: a megabyte holds some 46,000.
    static constexpr uintmax_t kMaxFileBytes = 1 << 20;

private:
    bool LoadPlayerData();

    std::shared_ptr<PlayerData> pData;
    KeptFile file_{"", "player data", "player file", kMaxFileBytes};  // set at creation
};
