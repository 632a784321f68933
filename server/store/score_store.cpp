/*
 * Picks the database backend by the address prefix and returns the opened store; an address with
 * neither scheme throws StoreError.
 */
#include "server/store/score_store.h"

#include "server/store/postgres_store.h"
#include "server/store/sqlite_store.h"

namespace leaderboard {

std::unique_ptr<ScoreStore> OpenStore(const std::string& address, const StoreSettings& settings) {
    // Dropping the seven characters of the prefix turns "sqlite:data/s.db" into data/s.db.
    if (address.rfind("sqlite:", 0) == 0) return OpenSqliteStore(address.substr(7), settings);
    if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0)
        return OpenPostgresStore(address, settings);
    throw StoreError("unknown database address (expected sqlite:PATH or postgresql://...)");
}

}  // namespace leaderboard
