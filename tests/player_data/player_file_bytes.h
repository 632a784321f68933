#pragma once
// Player files as other writers make them, for the handler's tests and the fuzz runs' seeds.
#include <string>

#include "services/player_data/player_data.h"
#include "services/player_data/player_data_file.h"
#include "tests/formats/nrbf_bytes.h"

namespace player_file_bytes {

// Level 2, no money, levels 1 (3 stars) and 2 (1 star).
inline PlayerData TwoLevels() {
    PlayerData two;
    two.currentLevel = 2;
    two.levels = std::vector<LevelInfo>{{1, 3}, {2, 1}};
    return two;
}

// TwoLevels() from a writer that gives its class records no member types: every value is a
// record of its own (a boxed Int32, a reference, the entries inline in an object array).
inline std::string TwoLevelsWithoutMemberTypes() {
    nrbf_bytes::Bytes b;
    b.Header(1).Library(2, PlayerDataFile::LIBRARY);
    b.U8(3).I32(1).Str("PlayerData").I32(3).Str("currentLevel").Str("money").Str("levels").I32(2);
    b.U8(8).U8(8).I32(2).U8(8).U8(8).I32(0).U8(9).I32(3);
    b.U8(2).I32(3).Str(PlayerDataFile::LIST_CLASS).I32(3).Str("_items").Str("_size").Str("_version");
    b.U8(9).I32(4).U8(8).U8(8).I32(2).U8(8).U8(8).I32(0);
    b.U8(16).I32(4).I32(2).U8(3).I32(5).Str("LevelInfo").I32(2).Str("level").Str("stars").I32(2);
    b.U8(8).U8(8).I32(1).U8(8).U8(8).I32(3).U8(1).I32(6).I32(5).U8(8).U8(8).I32(2).U8(8).U8(8).I32(1);
    return b.End().str();
}

}  // namespace player_file_bytes
