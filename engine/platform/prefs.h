#pragma once
// Persistent preferences (integer and text keys) in one file of the data folder, written
// atomically on every change.
#include <string>

namespace engine {

namespace Prefs {
bool HasKey(const std::string& key);
int GetInt(const std::string& key, int fallback = 0);
void SetInt(const std::string& key, int value);
std::string GetString(const std::string& key, const std::string& fallback = "");
void SetString(const std::string& key, const std::string& value);
void DeleteKey(const std::string& key);
// Forgets what was read, so that the next access reads the file again (a new data folder).
void Reload();
std::string FilePath();
}  // namespace Prefs

}  // namespace engine
