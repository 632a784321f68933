/*
 * Hands out pending runs in id order and records their verdicts, with one implementation for
 * SQLite and one for PostgreSQL, picked by the address prefix. Both remember the id of the run
 * taken in `held_`: Take sets it, Judge and Release clear it, and Judge without it writes nothing.
 * On SQLite the hold is just that id, while on PostgreSQL it stands for an open transaction, which
 * must end whenever the id is cleared.
 */
#include "server/store/run_queue.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "server/store/postgres_db.h"
#include "server/store/schema.h"
#include "server/store/score_store.h"
#include "server/store/sqlite_db.h"

namespace leaderboard {

namespace {

constexpr const char* kSqliteTake =
    "SELECT r.id, r.match_id, e.username, e.score, r.recording, r.recording_bytes FROM runs r"
    " JOIN entries e ON e.match_id = r.match_id WHERE r.status = 'pending' ORDER BY r.id LIMIT 1";
// The pending test stops a second verdict from overwriting the first. An empty day is stored as
// NULL, which the general boards need, since they list only runs whose `daily` is NULL.
constexpr const char* kSqliteJudge =
    "UPDATE runs SET status = ?2, reason = ?3, judgements = judgements + 1,"
    " judged_at = strftime('%Y-%m-%dT%H:%M:%fZ', 'now'), judged_by = ?4, judge_ms = ?5,"
    " version = ?6, seed = ?7, scene = ?8, frames = ?9, state = ?10, daily = NULLIF(?11, '')"
    " WHERE id = ?1 AND status = 'pending'";

// OF r locks the run's row and not the entry joined to it. With runs 4 and 5 pending and 4 locked
// by another verifier, this returns 5.
constexpr const char* kPgTake =
    "SELECT r.id, r.match_id, e.username, e.score, r.recording, r.recording_bytes FROM runs r"
    " JOIN entries e ON e.match_id = r.match_id WHERE r.status = 'pending' ORDER BY r.id LIMIT 1"
    " FOR UPDATE OF r SKIP LOCKED";
// The parameters are numbered as in the SQLite statement, so a new column has to be added to both
// statements and both Judge methods.
constexpr const char* kPgJudge =
    "UPDATE runs SET status = $2::text, reason = $3::text, judgements = judgements + 1, judged_at = now(),"
    " judged_by = $4::text, judge_ms = $5::bigint, version = $6::text, seed = $7::text, scene = $8::text,"
    " frames = $9::bigint, state = $10::text, daily = NULLIF($11::text, '')"
    " WHERE id = $1::bigint AND status = 'pending'";
// Includes runs being judged at the moment, as their status stays 'pending' until the verdict is
// written.
constexpr const char* kWaiting = "SELECT count(*) FROM runs WHERE status = 'pending'";

class SqliteRunQueue : public RunQueue {
public:
    SqliteRunQueue(const std::string& path, const RunQueueSettings& settings)
        : lockFd_(HoldVerifierLock(path)), db_(path, settings.timeout, schema::kSqlite), take_(db_.Prepare(kSqliteTake)),
          judge_(db_.Prepare(kSqliteJudge)), waiting_(db_.Prepare(kWaiting)), name_(settings.verifierName) {}
    ~SqliteRunQueue() override {
        // The statements go before the lock is given up; closing the descriptor is what frees it.
        take_.reset();
        judge_.reset();
        waiting_.reset();
        if (lockFd_ >= 0) ::close(lockFd_);
    }

    // A run taken earlier and not judged is still pending, so while it has the lowest id it is
    // returned again.
    std::optional<RunToJudge> Take() override {
        held_.reset();
        std::optional<RunToJudge> run;
        if (take_->Bind().Step())
            run = RunToJudge{take_->Int(0), take_->Text(1), take_->Text(2), take_->Int(3), take_->Text(4), take_->Int(5)};
        take_->Done();
        if (run) held_ = run->id;
        return run;
    }

    bool Judge(const Verdict& v) override {
        if (!held_) return false;
        const int64_t id = *held_;
        // Cleared before the write, so that an error does not leave a hold behind.
        held_.reset();
        judge_->Bind(id, v.status, v.reason, name_, v.judgeMs, v.version, v.seed, v.scene, v.frames, v.state, v.daily)
            .Step();
        // No row changes when the run is no longer pending, and the caller then gets false.
        return db_.Changes() == 1;
    }

    void Release() override { held_.reset(); }

    int64_t Waiting() override {
        waiting_->Bind().Step();
        const int64_t n = waiting_->Int(0);
        waiting_->Done();
        return n;
    }

private:
    // One verifier per SQLite file: a second one would judge the same runs.
    static int HoldVerifierLock(const std::string& path) {
        const auto folder = std::filesystem::path(path).parent_path();
        std::error_code ignored;
        // The lock file is made before the database, so its folder may not exist yet. An error
        // here is ignored because the open below then fails and reports it.
        if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
        const std::string lockPath = path + ".verifier-lock";
        // O_CLOEXEC keeps programs started by this process from inheriting the descriptor, which
        // would hold the lock after it is closed here.
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) throw StoreError("cannot open " + lockPath + ": " + std::strerror(errno));
        // LOCK_NB fails at once instead of waiting. The system drops the lock when its holder
        // exits, so a lock file left on disk does no harm.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            throw StoreError("another verifier already judges the runs of " + path +
                             " (on SQLite one verifier serves a database; share PostgreSQL for more)");
        }
        return fd;
    }

    // Declared before `db_`, as members are initialised in this order: the lock must be held
    // before the database is opened.
    int lockFd_;
    SqliteDb db_;
    std::unique_ptr<SqliteStatement> take_, judge_, waiting_;
    const std::string name_;
    std::optional<int64_t> held_;
};

class PostgresRunQueue : public RunQueue {
public:
    PostgresRunQueue(const std::string& address, const RunQueueSettings& settings)
        : db_(address, settings.timeout,
              {{"take", kPgTake, 0}, {"judge", kPgJudge, 11}, {"waiting", kWaiting, 0}, {"ping", "SELECT 1", 0}},
              SessionSettings(settings)),
          name_(settings.verifierName) {
        // The start waits at least five seconds: the default time-out of 3000 ms gives 5 s, one of
        // 8 s gives 8 s.
        db_.Open(std::max<std::chrono::milliseconds>(settings.timeout, std::chrono::seconds(5)), schema::kPostgres);
    }

    std::optional<RunToJudge> Take() override {
        // Ends the transaction of a run still held; PostgreSQL does not start a new one inside it.
        Release();
        db_.Command("BEGIN");
        try {
            const PgResult r = db_.Run("take", {});
            if (PQntuples(r.get()) == 0) {
                // With nothing to hold, the transaction is closed at once instead of sitting idle.
                db_.Command("ROLLBACK");
                return std::nullopt;
            }
            RunToJudge run{PostgresDb::ToInt(PQgetvalue(r.get(), 0, 0)), PQgetvalue(r.get(), 0, 1),
                           PQgetvalue(r.get(), 0, 2), PostgresDb::ToInt(PQgetvalue(r.get(), 0, 3)),
                           PostgresDb::Bytes(r.get(), 0, 4), PostgresDb::ToInt(PQgetvalue(r.get(), 0, 5))};
            held_ = run.id;
            return run;
        } catch (...) {
            // `held_` is still empty here, so a later Release would not end this transaction.
            db_.Drop();  // rolls the transaction back
            throw;
        }
    }

    bool Judge(const Verdict& v) override {
        if (!held_) return false;
        const int64_t id = *held_;
        held_.reset();
        try {
            const PgResult r = db_.Run("judge", {std::to_string(id), v.status, v.reason, name_, std::to_string(v.judgeMs),
                                                 v.version, v.seed, v.scene, std::to_string(v.frames), v.state, v.daily});
            // libpq gives the number of changed rows as text.
            const bool written = std::strcmp(PQcmdTuples(r.get()), "1") == 0;
            db_.Command("COMMIT");
            return written;
        } catch (const StoreError&) {
            db_.Drop();
            // The hold ended (the database's idle limit, a restart): nothing was written.
            return false;
        }
    }

    // The rollback unlocks the row with its status still 'pending', so any verifier can take it.
    // If the command fails, dropping the connection does the same, and the caller sees no
    // StoreError.
    void Release() override {
        if (!held_) return;
        held_.reset();
        try {
            db_.Command("ROLLBACK");
        } catch (const StoreError&) {
            db_.Drop();
        }
    }

    // The temporary result lives until the end of the whole expression, so the text is still valid
    // when ToInt reads it. While a run is held, the count runs inside its transaction.
    int64_t Waiting() override { return PostgresDb::ToInt(PQgetvalue(db_.Run("waiting", {}).get(), 0, 0)); }

private:
    static std::string SessionSettings(const RunQueueSettings& s) {
        const std::string ms = std::to_string(s.timeout.count());
        // The defaults give 600000 + 3000 = 603000 ms, which leaves a verifier that used its full
        // time a margin to write the verdict. The idle limit is separate from the statement limit
        // because the transaction stays idle during the whole replay.
        const std::string hold = std::to_string((s.longestHold + s.timeout).count());
        return "SET statement_timeout = " + ms + "; SET lock_timeout = " + ms +
               "; SET idle_in_transaction_session_timeout = " + hold + ";";
    }

    PostgresDb db_;
    const std::string name_;
    std::optional<int64_t> held_;
};

}  // namespace

std::unique_ptr<RunQueue> OpenRunQueue(const std::string& address, const RunQueueSettings& settings) {
    // rfind with position 0 tests only the start of the address. The prefix has 7 characters, so
    // "sqlite:runs.db" opens "runs.db"; a PostgreSQL address is passed on whole.
    if (address.rfind("sqlite:", 0) == 0) return std::make_unique<SqliteRunQueue>(address.substr(7), settings);
    if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresRunQueue>(address, settings);
    throw StoreError("unknown database address (expected sqlite:PATH or postgresql://...)");
}

}  // namespace leaderboard
