/*
 * Guards one file through a write permission that starts out granted. Read and SetAside withdraw
 * it when a file is present but can be neither read nor moved, and Write checks it before touching
 * the disk. Nothing here grants it again, so Read has to come before the first Write.
 */
#include "services/player_data/kept_file.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

namespace fs = std::filesystem;

std::optional<std::string> KeptFile::Read(const std::string& unreadable) {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone counts as present: its
    // size lookup fails, ReadFile is tried, and a failure there protects it from being
    // overwritten.
    if (!fs::exists(fs::symlink_status(path_, ec))) return std::nullopt;
    // Larger than any record: refused unread, so that loading stays within its memory budget.
    if (const uintmax_t size = fs::file_size(path_, ec); !ec && size > maxBytes_) {
        SetAside(std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes_) + " a " + kind_ + " may hold");
        return std::nullopt;
    }
    std::string bytes;
    if (!engine::ReadFile(path_, bytes)) {  // also refuses a folder in its place
        engine::Log("Cannot read " + path_ + "; " + unreadable);
        // Bytes that could not be read may still be a good record, so the file stays in place and
        // later writes are refused.
        mayWrite_ = false;
        return std::nullopt;
    }
    return bytes;
}

void KeptFile::SetAside(const std::string& reason) {
    std::string error;
    const std::string aside = engine::SetDamagedFileAside(path_, error);
    if (aside.empty()) {
        engine::Log("Damaged " + what_ + " " + path_ + " (" + reason + ") cannot be moved aside: " + error);
        mayWrite_ = false;
        return;
    }
    engine::Log("Damaged " + what_ + " " + path_ + " (" + reason + ") kept as " + aside + "; starting a new record");
}

bool KeptFile::Write(const std::string& bytes) {
    if (!mayWrite_) {
        engine::Log("The " + what_ + " is not saved: " + path_ + " is left as it is");
        return false;
    }
    std::string error;
    if (engine::WriteFileAtomically(path_, bytes, &error)) return true;
    engine::Log("Cannot write the " + what_ + ": " + error);
    return false;
}
