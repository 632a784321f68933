#pragma once
// Persistent preferences (integer and text keys) in one file of the data folder, written
// atomically on every change. A file larger than kMaxFileBytes, nested deeper than kMaxDepth, or
// no JSON object at all is kept aside as "prefs.json.damaged" (the first free name, as a damaged
// player file is: SetDamagedFileAside) and the game starts with the defaults.
#include <cstdint>
#include <string>

namespace engine {

namespace Prefs {
// The preferences are a few dozen keys: a few kilobytes, one level deep.
constexpr uintmax_t kMaxFileBytes = 64 * 1024;
constexpr int kMaxDepth = 8;

bool HasKey(const std::string& key);
// A stored number beyond an int reads as the nearest int.
int GetInt(const std::string& key, int fallback = 0);
void SetInt(const std::string& key, int value);
// A counter one up (1 when absent), stored; it stays at the largest int instead of wrapping.
int Increment(const std::string& key);
std::string GetString(const std::string& key, const std::string& fallback = "");
void SetString(const std::string& key, const std::string& value);
void DeleteKey(const std::string& key);
// Forgets what was read, so that the next access reads the file again (a new data folder).
void Reload();
std::string FilePath();
}  // namespace Prefs

}  // namespace engine
