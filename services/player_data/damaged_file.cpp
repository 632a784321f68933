/*
 * Moves a damaged file out of the way through the engine and logs the outcome, taking an empty new
 * name to mean that the move failed.
 */
#include "services/player_data/damaged_file.h"

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

bool SetAsideDamaged(const std::string& path, const std::string& what, const std::string& reason) {
    std::string error;
    const std::string aside = engine::SetDamagedFileAside(path, error);
    if (aside.empty()) {
        engine::Log("Damaged " + what + " " + path + " (" + reason + ") cannot be moved aside: " + error);
        return false;
    }
    engine::Log("Damaged " + what + " " + path + " (" + reason + ") kept as " + aside + "; starting a new record");
    return true;
}
