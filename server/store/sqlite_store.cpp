#include "server/store/sqlite_store.h"

#include <filesystem>

#include "server/store/connection_store.h"
#include "server/store/schema.h"
#include "server/store/sqlite_db.h"

namespace leaderboard {

namespace {

// The board: entries with the state of their runs, failed runs left out, and the daily
// challenge's fights, which their day's board lists instead.
constexpr const char* kTop =
    "SELECT e.match_id, e.username, e.score, coalesce(r.status, 'none') FROM entries e"
    " LEFT JOIN runs r ON r.match_id = e.match_id"
    " WHERE e.season = ?1 AND (r.status IS NULL OR (r.status <> 'failed' AND r.daily IS NULL))"
    " ORDER BY e.score DESC, e.id ASC LIMIT ?2";
constexpr const char* kTopVerified =
    "SELECT e.match_id, e.username, e.score, r.status FROM entries e"
    " JOIN runs r ON r.match_id = e.match_id"
    " WHERE e.season = ?1 AND r.status = 'verified' AND r.daily IS NULL"
    " ORDER BY e.score DESC, e.id ASC LIMIT ?2";

// A day's board: its verified daily runs, sent on the day or the next (submitted_at is ISO 8601
// in UTC, so it compares as text with the days).
constexpr const char* kDailyTop =
    "SELECT e.match_id, e.username, e.score, r.status FROM runs r"
    " JOIN entries e ON e.match_id = r.match_id"
    " WHERE r.daily = ?1 AND r.status = 'verified' AND e.submitted_at >= ?1 AND e.submitted_at < date(?1, '+2 days')"
    " ORDER BY e.score DESC, e.id ASC LIMIT ?2";

class SqliteConnection {
public:
    // The writer (`setUp`) switches the file to WAL and creates the schema; the others open
    // even while another process holds the write lock.
    SqliteConnection(const std::string& path, std::chrono::milliseconds timeout, bool setUp)
        : db_(path, timeout, setUp ? schema::kSqlite : nullptr),
          begin_(db_.Prepare("BEGIN IMMEDIATE")),
          commit_(db_.Prepare("COMMIT")),
          insert_(db_.Prepare("INSERT INTO entries (season, match_id, username, score) VALUES (?1, ?2, ?3, ?4) "
                              "ON CONFLICT (match_id) DO NOTHING")),
          existing_(db_.Prepare("SELECT username, score FROM entries WHERE match_id = ?1")),
          // Two range counts on the rank index, rather than one OR that scans the whole season.
          ahead_(db_.Prepare("SELECT (SELECT count(*) FROM entries WHERE season = ?1 AND score > ?2)"
                             " + (SELECT count(*) FROM entries WHERE season = ?1 AND score = ?2 AND id < ?3)")),
          total_(db_.Prepare("SELECT count(*) FROM entries WHERE season = ?1")),
          top_(db_.Prepare(kTop)),
          topVerified_(db_.Prepare(kTopVerified)),
          dailyTop_(db_.Prepare(kDailyTop)),
          insertRun_(db_.Prepare(
              "INSERT INTO runs (match_id, recording, recording_bytes, recording_sha256)"
              " SELECT ?1, ?2, ?3, ?4 WHERE EXISTS (SELECT 1 FROM entries WHERE match_id = ?1)"
              " ON CONFLICT (match_id) DO NOTHING")),
          runHash_(db_.Prepare("SELECT recording_sha256 FROM runs WHERE match_id = ?1")),
          verifiedRun_(db_.Prepare("SELECT recording FROM runs WHERE match_id = ?1 AND status = 'verified'")),
          ping_(db_.Prepare("SELECT 1")) {}

    // All entries in one transaction: one disk sync.
    std::vector<SaveResult> SaveBatch(int season, const std::vector<Entry>& entries) {
        begin_->Bind().Step();
        try {
            std::vector<SaveResult> results;
            results.reserve(entries.size());
            total_->Bind(season).Step();
            int64_t total = total_->Int(0);  // counted once, then kept up to date
            total_->Done();
            for (const Entry& e : entries) {
                SaveResult result;
                insert_->Bind(season, e.matchId, e.username, e.score).Step();
                if (db_.Changes() == 0) {
                    result.duplicate = true;
                    if (existing_->Bind(e.matchId).Step())
                        result.sameEntry = existing_->Text(0) == e.username && existing_->Int(1) == e.score;
                    existing_->Done();
                } else {
                    const int64_t id = db_.LastInsertId();
                    ahead_->Bind(season, e.score, id).Step();
                    result.place = ahead_->Int(0) + 1;
                    ahead_->Done();
                    result.total = ++total;
                }
                results.push_back(result);
            }
            commit_->Bind().Step();
            return results;
        } catch (...) {
            db_.Rollback();
            throw;
        }
    }

    std::vector<Entry> Top(int season, int limit, BoardFilter filter) {
        SqliteStatement& query = filter == BoardFilter::VerifiedOnly ? *topVerified_ : *top_;
        return Entries(query.Bind(season, limit));
    }

    std::vector<Entry> DailyTop(const std::string& day, int limit) { return Entries(dailyTop_->Bind(day, limit)); }

    RunSaved SaveRun(const RunUpload& run) {
        insertRun_->Bind(run.matchId, SqliteStatement::Blob{run.gzip}, run.bytes, run.sha256).Step();
        if (db_.Changes() == 1) return RunSaved::Stored;
        const bool stored = runHash_->Bind(run.matchId).Step();
        const std::string hash = stored ? runHash_->Text(0) : std::string();
        runHash_->Done();
        if (!stored) return RunSaved::UnknownMatch;
        return hash == run.sha256 ? RunSaved::AlreadyStored : RunSaved::Conflict;
    }

    std::optional<std::string> VerifiedRun(const std::string& matchId) {
        std::optional<std::string> recording;
        if (verifiedRun_->Bind(matchId).Step()) recording = verifiedRun_->Text(0);
        verifiedRun_->Done();
        return recording;
    }

    bool Ping() {
        try {
            const bool row = ping_->Bind().Step();
            ping_->Done();
            return row;
        } catch (const StoreError&) {
            return false;
        }
    }

private:
    // The rows of a bound board query: match id, name, score, run state.
    static std::vector<Entry> Entries(SqliteStatement& query) {
        std::vector<Entry> entries;
        while (query.Step()) entries.push_back({query.Text(0), query.Text(1), query.Int(2), query.Text(3)});
        return entries;
    }

    SqliteDb db_;  // first: the statements go before it closes
    std::unique_ptr<SqliteStatement> begin_, commit_, insert_, existing_, ahead_, total_, top_, topVerified_, dailyTop_, insertRun_,
        runHash_, verifiedRun_, ping_;
};

}  // namespace

// Only the group-commit thread writes scores, on a connection of its own: SQLite has one
// writer at a time anyway, and other processes on the same file meet the busy time-out.
std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path, const StoreSettings& settings) {
    const auto folder = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    const std::chrono::milliseconds timeout = settings.timeout;
    auto writer = std::make_unique<SqliteConnection>(path, timeout, true);
    auto probe = std::make_unique<SqliteConnection>(path, timeout, false);
    return std::make_unique<ConnectionStore<SqliteConnection>>(
        settings, std::move(writer), std::move(probe),
        [path, timeout] { return std::make_unique<SqliteConnection>(path, timeout, false); });
}

}  // namespace leaderboard
