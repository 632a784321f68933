#pragma once
// The persistent data folder: SDL's per-user folder for the game (in the browser, /data, kept in
// the page's IndexedDB), unless --data-dir or the environment variable ARCWYN_DATA_DIR names
// another. Paths have no trailing separator.
#include <string>
#include <vector>

namespace engine {

const std::string& DataFolder();
void SetDataFolder(const std::string& path);
// The folder the system keeps for the game's data, where DataFolder starts without a name given
// (platform/desktop/data_folder_side.cpp: SDL's per-user folder; platform/web/: /data).
std::string SystemDataFolder();

// Files directly in `folder` whose names match a simple pattern ("*.xml"), sorted by name: the
// same order on every file system and in every copy of the folder (a replay reads the same
// training set in the same order).
std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern);
// Whether a file name matches such a pattern ('*' stands for any run of characters).
bool NameMatches(const std::string& name, const std::string& pattern);

// Writes `content` to `path` through a temporary file and a rename, so that a crash leaves
// either the old file or the new one, never a half-written one. False on failure.
bool WriteFileAtomically(const std::string& path, const std::string& content, std::string* error = nullptr);
// Removes a file; false, with the reason, when there was none or it could not go.
bool RemoveFile(const std::string& path, std::string* error = nullptr);
// Makes the last write or removal of `path` last where that takes a step of its own: in the
// browser, IndexedDB is handed the file at once and the whole folder is flushed after it in the
// background (platform/web/data_folder_side.cpp). The two above call it.
void PersistFile(const std::string& path);
bool ReadFile(const std::string& path, std::string& out);

// Moves a damaged file out of the way, to the first free name of "<path>.damaged",
// "<path>.damaged.2", ... (never deleting it, never replacing one kept before), so that what the
// player had is kept while the game starts afresh. The name it was kept as, or "" with `error`
// set when it could not be moved (then it must be left alone, not overwritten).
std::string SetDamagedFileAside(const std::string& path, std::string& error);

}  // namespace engine
