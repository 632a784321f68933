#include "server/sqlite_store.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "server/connection_store.h"

namespace leaderboard {

namespace {

// In one write transaction, so that servers starting together on a new file take turns.
constexpr const char* kSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS entries ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " season INTEGER NOT NULL,"
    " match_id TEXT NOT NULL UNIQUE,"
    " username TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " submitted_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')));"
    "CREATE INDEX IF NOT EXISTS entries_by_rank ON entries (season, score DESC, id);"
    "COMMIT;";

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
            throw StoreError(std::string("SQLite cannot prepare a statement: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Resets the statement for a new run, binding the values in order.
    template <class... Values>
    Statement& Bind(const Values&... values) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        int index = 1;
        (BindOne(index++, values), ...);
        return *this;
    }
    // True while there is a row; throws on failure.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw StoreError(std::string("SQLite failed: ") + sqlite3_errmsg(db_));
    }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    void Done() { sqlite3_reset(stmt_); }

private:
    void BindOne(int i, int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
    void BindOne(int i, int v) { sqlite3_bind_int64(stmt_, i, v); }
    void BindOne(int i, const std::string& v) {
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class SqliteConnection {
public:
    // The writer (`setUp`) switches the file to WAL and creates the schema; readers only read,
    // so they open even while another process holds the write lock.
    SqliteConnection(const std::string& path, std::chrono::milliseconds timeout, bool setUp) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StoreError("cannot open the SQLite database " + path + ": " + message);
        }
        // Another process holding the file's lock is waited for this long, then the call fails.
        sqlite3_busy_timeout(db_, static_cast<int>(timeout.count()));
        // WAL lets readers run beside the writer; FULL makes each commit durable before it is
        // acknowledged, so a killed server or a power cut loses nothing that was confirmed.
        if (setUp) {
            const auto patience = std::chrono::steady_clock::now() + timeout;
            Exec("PRAGMA journal_mode=WAL;", patience);
            Exec(kSchema, patience);
        }
        Exec("PRAGMA synchronous=FULL;");
        begin_ = std::make_unique<Statement>(db_, "BEGIN IMMEDIATE");
        commit_ = std::make_unique<Statement>(db_, "COMMIT");
        insert_ = std::make_unique<Statement>(db_,
            "INSERT INTO entries (season, match_id, username, score) VALUES (?1, ?2, ?3, ?4) "
            "ON CONFLICT (match_id) DO NOTHING");
        existing_ = std::make_unique<Statement>(db_, "SELECT username, score FROM entries WHERE match_id = ?1");
        // Two range counts on the rank index, rather than one OR that scans the whole season.
        ahead_ = std::make_unique<Statement>(db_,
            "SELECT (SELECT count(*) FROM entries WHERE season = ?1 AND score > ?2)"
            " + (SELECT count(*) FROM entries WHERE season = ?1 AND score = ?2 AND id < ?3)");
        total_ = std::make_unique<Statement>(db_, "SELECT count(*) FROM entries WHERE season = ?1");
        top_ = std::make_unique<Statement>(db_,
            "SELECT match_id, username, score FROM entries WHERE season = ?1 ORDER BY score DESC, id ASC LIMIT ?2");
        ping_ = std::make_unique<Statement>(db_, "SELECT 1");
    }
    ~SqliteConnection() {
        begin_.reset(); commit_.reset(); insert_.reset(); existing_.reset();
        ahead_.reset(); total_.reset(); top_.reset(); ping_.reset();
        sqlite3_close(db_);
    }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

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
                if (sqlite3_changes(db_) == 0) {
                    result.duplicate = true;
                    if (existing_->Bind(e.matchId).Step())
                        result.sameEntry = existing_->Text(0) == e.username && existing_->Int(1) == e.score;
                    existing_->Done();
                } else {
                    const int64_t id = sqlite3_last_insert_rowid(db_);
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
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    std::vector<Entry> Top(int season, int limit) {
        std::vector<Entry> entries;
        top_->Bind(season, limit);
        while (top_->Step()) entries.push_back({top_->Text(0), top_->Text(1), top_->Int(2)});
        return entries;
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
    // Runs a step of the set-up. The busy time-out does not cover every wait: where waiting
    // could deadlock, SQLite says "database is locked" at once (two connections that have both
    // read a new file and both want to switch it to WAL, as servers starting together do). Such
    // a step is tried again until `retryUntil`.
    void Exec(const char* sql, std::chrono::steady_clock::time_point retryUntil = {}) {
        for (;;) {
            char* error = nullptr;
            const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
            if (rc == SQLITE_OK) return;
            const std::string message = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            if ((rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= retryUntil)
                throw StoreError("cannot set up the SQLite database: " + message);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);  // no half-run script stays open
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statement> begin_, commit_, insert_, existing_, ahead_, total_, top_, ping_;
};

}  // namespace

// Only the group-commit thread writes, on a connection of its own: SQLite has one writer at a
// time anyway, and other processes on the same file meet the busy time-out.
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
