#pragma once
// Where entries live. One interface over SQLite (a local file, no setup) and PostgreSQL (one
// database shared by any number of server processes). Implementations are safe to call from
// many request threads at once; every call is bounded by the store's time-out, and failures
// (a time-out included) throw StoreError.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/store/submission.h"

namespace leaderboard {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SaveResult {
    bool duplicate = false;  // the match id was already stored; nothing changed
    bool sameEntry = false;  // ... with this very name and score (a resend)
    int64_t place = 0;       // 1-based place of the new entry in its season
    int64_t total = 0;       // entries in the season, the new one included
};

struct WriteCounts {
    uint64_t transactions = 0;  // write transactions attempted
    uint64_t entries = 0;       // adds in the ones that succeeded (duplicates included)
};

// A run as the server stores it: the recording gzip-compressed, its size unpacked and the
// SHA-256 of the unpacked bytes (which tells a resend of the same run from another one).
struct RunUpload {
    std::string matchId;
    std::string gzip;
    int64_t bytes = 0;
    std::string sha256;
};

enum class RunSaved {
    Stored,         // queued for a verifier
    AlreadyStored,  // this very run was stored before (a resend after a lost answer)
    Conflict,       // another run is stored for the match
    UnknownMatch,   // no score was sent for the match
};

// Which entries a board lists: every one whose run has not failed, or the verified ones only.
enum class BoardFilter { NotFailed, VerifiedOnly };

class ScoreStore {
public:
    virtual ~ScoreStore() = default;
    // Stores the entry in `season` unless its match id is already known (in any season). Adds
    // that arrive together are written in one transaction; each returns once it is durable.
    virtual SaveResult Save(int season, const Entry& entry) = 0;
    // The season's best `limit` entries that pass `filter`: highest score first, earlier
    // submission first on ties; each with the state of its run (Entry::run). A run a verifier
    // found to be a daily challenge's is on its day's board (DailyTop) instead.
    virtual std::vector<Entry> Top(int season, int limit, BoardFilter filter) = 0;
    // The board of the daily challenge of `day` ("YYYY-MM-DD", checked by the caller): its best
    // `limit` entries of every season whose run a verifier found to be that day's challenge and
    // verified, sent between the start of the day and the end of the next (UTC; a fight begun
    // late in the day may end after midnight, a run kept offline is sent later). The entries
    // stay: a day's board is the same whenever it is asked for.
    virtual std::vector<Entry> DailyTop(const std::string& day, int limit) = 0;
    // Stores the run of a match whose score is stored and whose run is not.
    virtual RunSaved SaveRun(const RunUpload& run) = 0;
    // The gzip-compressed recording of a verified run; nothing for any other.
    virtual std::optional<std::string> VerifiedRun(const std::string& matchId) = 0;
    // True when the database answers within the time-out.
    virtual bool Ping() = 0;
    virtual WriteCounts Counts() const = 0;
};

struct StoreSettings {
    int connections = 16;                      // for reading, per server process
    std::chrono::milliseconds timeout{3000};   // for a connection, a lock or a statement
    int maxBatch = 256;                        // adds per transaction
};

// Opens (and creates the schema of) "sqlite:PATH" or "postgresql://...". Throws StoreError with
// a message fit for the operator (no password in it).
std::unique_ptr<ScoreStore> OpenStore(const std::string& address, const StoreSettings& settings);

}  // namespace leaderboard
