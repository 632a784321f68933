/*
 * Wraps a SQLite connection and its prepared statements, turning failures to open, prepare, step
 * or run a script into StoreError. Opening sets the busy time-out first, so the set-up that
 * follows already waits for locks; the schema steps run only when a schema is given.
 */
#include "server/store/sqlite_db.h"

#include <thread>

#include "server/store/schema.h"

namespace leaderboard {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
        throw StoreError(std::string("SQLite cannot prepare a statement: ") + sqlite3_errmsg(db));
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw StoreError(std::string("SQLite failed: ") + sqlite3_errmsg(db_));
}

std::string SqliteStatement::Text(int column) const {
    // Reading as a blob serves text and binary columns alike, zero bytes included. SQL NULL gives
    // a null pointer and so an empty string; IsNull tells the two apart.
    const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

SqliteDb::SqliteDb(const std::string& path, std::chrono::milliseconds timeout, const char* schema) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the message and has to be
        // closed. The text is copied first because closing frees it.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StoreError("cannot open the SQLite database " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, static_cast<int>(timeout.count()));
    // WAL lets readers run beside the writer; FULL makes each commit durable before it is
    // acknowledged, so a killed process or a power cut loses nothing that was confirmed.
    if (schema) {
        // One deadline shared by all the steps below, not a fresh one for each.
        const auto patience = std::chrono::steady_clock::now() + timeout;
        ExecRetrying("PRAGMA journal_mode=WAL;", patience);
        ExecRetrying(schema, patience);
        // A database an older build made lacks the columns added since.
        for (const char* column : schema::kSqliteLaterColumns) ExecRetrying(column, patience, "duplicate column name");
        ExecRetrying(schema::kSqliteAfterColumns, patience);
    }
    // SQLite keeps this setting per connection, whereas WAL mode is recorded in the file, so it is
    // set with or without a schema.
    Exec("PRAGMA synchronous=FULL;");
}

// sqlite3_close refuses while a statement is unfinalized, so every SqliteStatement must be
// destroyed before its connection.
SqliteDb::~SqliteDb() { sqlite3_close(db_); }

void SqliteDb::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK) return;
    const std::string message = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw StoreError("SQLite failed: " + message);
}

void SqliteDb::ExecRetrying(const char* sql, std::chrono::steady_clock::time_point retryUntil, const char* done) {
    for (;;) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
        if (rc == SQLITE_OK) return;
        const std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        if (done && message.find(done) != std::string::npos) return;
        // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, masks to 5, SQLITE_BUSY.
        // Other errors throw at once.
        if ((rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= retryUntil)
            throw StoreError("cannot set up the SQLite database: " + message);
        Rollback();  // no half-run script stays open
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace leaderboard
