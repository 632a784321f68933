#pragma once
// Entries in a PostgreSQL database, so that many stateless server processes can share them.
#include <memory>
#include <string>

#include "server/store/score_store.h"

namespace leaderboard {

std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& address, const StoreSettings& settings);

}  // namespace leaderboard
