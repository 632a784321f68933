#pragma once
// One libpq connection whose every call ends by a deadline, even when the database is frozen
// and answers nothing: the calls are asynchronous, and a connection that overruns is dropped
// (the database rolls back whatever it had not committed) and opened again on next use. The
// stores and the run queue prepare their own statements on it. A connection serves one thread
// at a time.
#include <libpq-fe.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/store/score_store.h"

namespace leaderboard {

using PgResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

struct PgStatement {
    const char* name;
    const char* sql;
    int params;
};

class PostgresDb {
public:
    using Clock = std::chrono::steady_clock;
    // `session` is run after every connect (time-outs and the like); the statements are
    // prepared then too.
    PostgresDb(std::string address, std::chrono::milliseconds timeout, std::vector<PgStatement> statements, std::string session);
    ~PostgresDb() { Drop(); }
    PostgresDb(const PostgresDb&) = delete;
    PostgresDb& operator=(const PostgresDb&) = delete;

    // Connects now (for the start-up, with its own patience), running `schema` first when given.
    void Open(std::chrono::milliseconds patience, const char* schema);

    // Runs a prepared statement by the time-out and returns its rows (or the command's
    // result); a connection found closed outside a transaction is opened again first, and
    // once more if it turns out dead on the way (a restarted database). `binary` marks
    // parameters passed as raw bytes (bytea) with their `lengths`.
    PgResult Run(const char* name, const std::vector<std::string>& values, const std::vector<bool>& binary = {});
    // A plain command (BEGIN, COMMIT, ROLLBACK) by the time-out.
    void Command(const char* sql);
    // True while a transaction is open on the connection.
    bool InTransaction() const;
    bool Ping();
    // Drops the connection (the database rolls back an open transaction).
    void Drop();

    // {"a","b\"c"}: a text array literal.
    static std::string ArrayLiteral(const std::vector<std::string>& items);
    static int64_t ToInt(const char* text);
    // A bytea column of a text-format result, as bytes.
    static std::string Bytes(const PGresult* result, int row, int column);

private:
    std::string ErrorText() const;
    [[noreturn]] void Fail(const std::string& what);
    void WaitSocket(short events, Clock::time_point deadline);
    void Connect(Clock::time_point deadline);
    void Configure(Clock::time_point deadline);
    template <class SendCommand>
    PgResult Send(SendCommand send, Clock::time_point deadline);
    void Expect(const PgResult& r, ExecStatusType expected, const std::string& what);

    const std::string address_;
    const std::chrono::milliseconds timeout_;
    const std::vector<PgStatement> statements_;
    const std::string session_;
    PGconn* conn_ = nullptr;
};

// The session settings of a connection that serves requests: the database's own limits for
// locks, long statements and transactions left open, at the time-out.
std::string RequestSessionSettings(std::chrono::milliseconds timeout);

}  // namespace leaderboard
