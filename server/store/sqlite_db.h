#pragma once
// One SQLite connection and its prepared statements, as the stores and the run queue use them:
// opened with a busy time-out (another process holding the file's lock is waited for that
// long), WAL and durable commits. A connection serves one thread at a time.
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "server/store/score_store.h"

namespace leaderboard {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Resets the statement for a new run, binding the values in order.
    template <class... Values>
    SqliteStatement& Bind(const Values&... values) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        int index = 1;
        (BindOne(index++, values), ...);
        return *this;
    }
    // True while there is a row; throws StoreError on failure.
    bool Step();
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    std::string Text(int column) const;
    void Done() { sqlite3_reset(stmt_); }

    // A blob bound as such (a plain std::string binds as text).
    struct Blob {
        const std::string& bytes;
    };

private:
    void BindOne(int i, int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
    void BindOne(int i, int v) { sqlite3_bind_int64(stmt_, i, v); }
    void BindOne(int i, const std::string& v) {
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    void BindOne(int i, const Blob& v) {
        sqlite3_bind_blob64(stmt_, i, v.bytes.data(), v.bytes.size(), SQLITE_TRANSIENT);
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class SqliteDb {
public:
    // Opens (creating) the file. With `schema`, switches it to WAL and runs the schema script,
    // retried while another connection sets up the same new file, then adds the columns a
    // database made by an older build lacks (schema::kSqliteLaterColumns).
    SqliteDb(const std::string& path, std::chrono::milliseconds timeout, const char* schema);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    sqlite3* get() const { return db_; }
    std::unique_ptr<SqliteStatement> Prepare(const char* sql) { return std::make_unique<SqliteStatement>(db_, sql); }
    // Runs a script; throws StoreError on failure.
    void Exec(const char* sql);
    // Rows the last statement changed.
    int Changes() const { return sqlite3_changes(db_); }
    int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
    void Rollback() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

private:
    // Runs a step of the set-up. The busy time-out does not cover every wait: where waiting
    // could deadlock, SQLite says "database is locked" at once (two connections that have both
    // read a new file and both want to switch it to WAL, as servers starting together do). Such
    // a step is tried again until `retryUntil`. An error whose message holds `done` means the
    // step had been taken before (a column added by another process).
    void ExecRetrying(const char* sql, std::chrono::steady_clock::time_point retryUntil, const char* done = nullptr);
    sqlite3* db_ = nullptr;
};

}  // namespace leaderboard
