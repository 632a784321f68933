#include "services/player_data/damaged_file.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace fs = std::filesystem;

bool SetAsideDamaged(const std::string& path, const std::string& what, const std::string& reason) {
    std::error_code ec;
    std::string aside = path + ".damaged";
    for (uint64_t n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = path + ".damaged." + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        engine::Log("Damaged " + what + " " + path + " (" + reason + ") cannot be moved aside: " + ec.message());
        return false;
    }
    engine::Log("Damaged " + what + " " + path + " (" + reason + ") kept as " + aside + "; starting a new record");
    return true;
}
