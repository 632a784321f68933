// libFuzzer entry for the player-file reader: any bytes give a record or a reason, within the
// reader's memory budget, and a record that is read writes back to bytes that read the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/player_data/player_data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<PlayerData> record = PlayerDataFile::Decode(bytes, error);
    if (!record) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    std::string again;
    const std::optional<PlayerData> back = PlayerDataFile::Decode(PlayerDataFile::Encode(*record), again);
    if (!back || !(*back == *record)) std::abort();
    return 0;
}
