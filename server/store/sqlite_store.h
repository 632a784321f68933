#pragma once
// Entries in a local SQLite file (write-ahead log; every acknowledged save is on disk).
#include <memory>
#include <string>

#include "server/store/score_store.h"

namespace leaderboard {

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path, const StoreSettings& settings);

}  // namespace leaderboard
