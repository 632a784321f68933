#include "server/postgres_store.h"

#include <libpq-fe.h>
#include <poll.h>

#include <array>
#include <charconv>
#include <cstring>

#include "server/connection_store.h"

namespace leaderboard {

namespace {

using Clock = std::chrono::steady_clock;

// Several servers may start at once on an empty database: the lock is held until the schema
// is committed, so the later ones find it complete.
constexpr const char* kSchema =
    "BEGIN;"
    "SELECT pg_advisory_xact_lock(7226691);"
    "CREATE TABLE IF NOT EXISTS entries ("
    " id BIGSERIAL PRIMARY KEY,"
    " season INTEGER NOT NULL,"
    " match_id TEXT NOT NULL UNIQUE,"
    " username TEXT NOT NULL,"
    " score BIGINT NOT NULL,"
    " submitted_at TIMESTAMPTZ NOT NULL DEFAULT now());"
    "CREATE INDEX IF NOT EXISTS entries_by_rank ON entries (season, score DESC, id);"
    "COMMIT;";

// A batch in one statement (one transaction, one WAL sync), in arrival order. The sub-selects
// see the table as it was before the statement, so the batch's own new entries are counted
// from `added`.
constexpr const char* kSaveBatch =
    "WITH input AS (SELECT * FROM unnest($2::text[], $3::text[], $4::bigint[]) WITH ORDINALITY"
    " AS t(match_id, username, score, n)), "
    "added AS (INSERT INTO entries (season, match_id, username, score)"
    " SELECT $1::int, match_id, username, score FROM input ORDER BY n"
    " ON CONFLICT (match_id) DO NOTHING RETURNING id, match_id, score) "
    "SELECT a.match_id, "
    "(SELECT count(*) FROM entries x WHERE x.season = $1::int AND"
    " (x.score > a.score OR (x.score = a.score AND x.id < a.id)))"
    " + (SELECT count(*) FROM added b WHERE b.score > a.score OR (b.score = a.score AND b.id < a.id)) + 1, "
    "(SELECT count(*) FROM entries WHERE season = $1::int) + (SELECT count(*) FROM added) "
    "FROM added a";
constexpr const char* kExisting = "SELECT match_id, username, score FROM entries WHERE match_id = ANY($1::text[])";
constexpr const char* kTop =
    "SELECT match_id, username, score FROM entries WHERE season = $1::int ORDER BY score DESC, id ASC LIMIT $2::int";

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

int64_t ToInt(const char* text) {
    int64_t value = 0;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

// {"a","b\"c"}: a text array literal.
std::string ArrayLiteral(const std::vector<std::string>& items) {
    std::string out = "{";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += '"';
        for (const char c : items[i]) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

// libpq's messages span lines; the log keeps one line per event.
std::string OneLine(const std::string& raw) {
    std::string text;
    for (const char c : raw) {
        const bool space = c == '\n' || c == '\t' || c == ' ';
        if (!space) text += c;
        else if (!text.empty() && text.back() != ' ') text += ' ';
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// One libpq connection whose every call ends by a deadline, even when the database is frozen
// and answers nothing: the calls are asynchronous, and a connection that overruns is dropped
// (the database rolls back whatever it had not committed) and opened again on next use.
class PostgresConnection {
public:
    PostgresConnection(std::string address, std::chrono::milliseconds timeout)
        : address_(std::move(address)), timeout_(timeout) {}
    ~PostgresConnection() { Drop(); }
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // Connects now (for the start-up, with its own patience) and creates the schema.
    void Open(std::chrono::milliseconds patience, bool createSchema) {
        const auto deadline = Clock::now() + patience;
        Connect(deadline);
        if (createSchema) Expect(Send([&] { return PQsendQuery(conn_, kSchema); }, deadline), PGRES_COMMAND_OK, "cannot set up the schema");
        Configure(deadline);
    }

    std::vector<SaveResult> SaveBatch(int season, const std::vector<Entry>& entries) {
        std::vector<std::string> ids, names, scores;
        for (const Entry& e : entries) {
            ids.push_back(e.matchId);
            names.push_back(e.username);
            scores.push_back(std::to_string(e.score));
        }
        const std::string seasonText = std::to_string(season), idArray = ArrayLiteral(ids),
                          nameArray = ArrayLiteral(names), scoreArray = ArrayLiteral(scores);
        const std::array<const char*, 4> values = {seasonText.c_str(), idArray.c_str(), nameArray.c_str(),
                                                   scoreArray.c_str()};
        const Result added = Run("save_batch", values.data(), 4);
        std::vector<SaveResult> results(entries.size());
        std::vector<bool> stored(entries.size(), false);
        const int rows = PQntuples(added.get());
        for (int r = 0; r < rows; ++r) {
            const std::string id = PQgetvalue(added.get(), r, 0);
            for (size_t i = 0; i < entries.size(); ++i) {
                if (entries[i].matchId != id) continue;
                results[i].place = ToInt(PQgetvalue(added.get(), r, 1));
                results[i].total = ToInt(PQgetvalue(added.get(), r, 2));
                stored[i] = true;
            }
        }
        if (rows == static_cast<int>(entries.size())) return results;
        // The others were there before: a resend of the same score, or another one refused.
        std::vector<std::string> missing;
        for (size_t i = 0; i < entries.size(); ++i)
            if (!stored[i]) missing.push_back(entries[i].matchId);
        const std::string missingArray = ArrayLiteral(missing);
        const char* lookup[] = {missingArray.c_str()};
        const Result existing = Run("existing", lookup, 1);
        for (size_t i = 0; i < entries.size(); ++i) {
            if (stored[i]) continue;
            results[i].duplicate = true;
            for (int r = 0; r < PQntuples(existing.get()); ++r) {
                if (entries[i].matchId != PQgetvalue(existing.get(), r, 0)) continue;
                results[i].sameEntry = entries[i].username == PQgetvalue(existing.get(), r, 1) &&
                                       entries[i].score == ToInt(PQgetvalue(existing.get(), r, 2));
            }
        }
        return results;
    }

    std::vector<Entry> Top(int season, int limit) {
        const std::string seasonText = std::to_string(season), limitText = std::to_string(limit);
        const std::array<const char*, 2> values = {seasonText.c_str(), limitText.c_str()};
        const Result r = Run("top", values.data(), 2);
        std::vector<Entry> entries;
        const int rows = PQntuples(r.get());
        entries.reserve(static_cast<size_t>(rows));
        for (int i = 0; i < rows; ++i)
            entries.push_back({PQgetvalue(r.get(), i, 0), PQgetvalue(r.get(), i, 1), ToInt(PQgetvalue(r.get(), i, 2))});
        return entries;
    }

    bool Ping() {
        try {
            return PQntuples(Run("ping", nullptr, 0).get()) == 1;
        } catch (const StoreError&) {
            return false;
        }
    }

private:
    void Drop() {
        if (conn_) PQfinish(conn_);
        conn_ = nullptr;
    }

    std::string ErrorText() const { return OneLine(conn_ ? PQerrorMessage(conn_) : "out of memory"); }

    [[noreturn]] void Fail(const std::string& what) {
        const std::string message = "PostgreSQL: " + what + ": " + ErrorText();
        Drop();
        throw StoreError(message);
    }

    // Waits until the socket is ready for `events`, or throws at the deadline (dropping the connection).
    void WaitSocket(short events, Clock::time_point deadline) {
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                Drop();
                throw StoreError("PostgreSQL did not answer within " + std::to_string(timeout_.count()) + " ms");
            }
            pollfd p{PQsocket(conn_), events, 0};
            const int n = poll(&p, 1, static_cast<int>(std::min<int64_t>(left, 1000)));
            if (n > 0) return;
            if (n < 0 && errno != EINTR) Fail("waiting for the database failed");
        }
    }

    void Connect(Clock::time_point deadline) {
        Drop();
        // The address may carry its own options; a dead host fails by our deadline either way.
        const char* keywords[] = {"dbname", nullptr};
        const char* values[] = {address_.c_str(), nullptr};
        conn_ = PQconnectStartParams(keywords, values, 1);
        if (!conn_ || PQstatus(conn_) == CONNECTION_BAD) {
            const std::string message = "cannot connect to PostgreSQL: " + ErrorText();
            Drop();
            throw StoreError(message);
        }
        PostgresPollingStatusType state = PGRES_POLLING_WRITING;
        while (state != PGRES_POLLING_OK) {
            if (state == PGRES_POLLING_FAILED) {
                const std::string message = "cannot connect to PostgreSQL: " + ErrorText();
                Drop();
                throw StoreError(message);
            }
            try {
                WaitSocket(state == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline);
            } catch (const StoreError&) {
                throw StoreError("cannot connect to PostgreSQL: no answer in time");
            }
            state = PQconnectPoll(conn_);
        }
        PQsetnonblocking(conn_, 1);
        // "relation already exists, skipping" and the like are not worth a log line.
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    }

    // Server-side limits too, for waits the database itself can end (locks, long statements).
    void Configure(Clock::time_point deadline) {
        const std::string ms = std::to_string(timeout_.count());
        const std::string settings = "SET statement_timeout = " + ms + "; SET lock_timeout = " + ms +
                                     "; SET idle_in_transaction_session_timeout = " + ms + ";";
        Expect(Send([&] { return PQsendQuery(conn_, settings.c_str()); }, deadline), PGRES_COMMAND_OK, "cannot set time-outs");
        const auto prepare = [&](const char* name, const char* sql, int params) {
            Expect(Send([&] { return PQsendPrepare(conn_, name, sql, params, nullptr); }, deadline), PGRES_COMMAND_OK,
                   std::string("cannot prepare ") + name);
        };
        prepare("save_batch", kSaveBatch, 4);
        prepare("existing", kExisting, 1);
        prepare("top", kTop, 2);
        prepare("ping", "SELECT 1", 0);
    }

    // Sends one command and collects its last result by the deadline.
    template <class SendCommand>
    Result Send(SendCommand send, Clock::time_point deadline) {
        if (!send()) Fail("cannot send a command");
        while (true) {
            const int flushed = PQflush(conn_);
            if (flushed == 0) break;
            if (flushed < 0) Fail("cannot send a command");
            WaitSocket(POLLOUT | POLLIN, deadline);
            if (!PQconsumeInput(conn_)) Fail("the connection failed");
        }
        Result last(nullptr, &PQclear);
        while (true) {
            while (PQisBusy(conn_)) {
                WaitSocket(POLLIN, deadline);
                if (!PQconsumeInput(conn_)) Fail("the connection failed");
            }
            PGresult* r = PQgetResult(conn_);
            if (!r) break;
            // Keep the first failure, else the last result.
            const bool failed = last && PQresultStatus(last.get()) == PGRES_FATAL_ERROR;
            if (!failed) last.reset(r);
            else PQclear(r);
        }
        return last;
    }

    void Expect(const Result& r, ExecStatusType expected, const std::string& what) {
        if (!r || PQresultStatus(r.get()) != expected) {
            const std::string detail = r ? OneLine(PQresultErrorMessage(r.get())) : ErrorText();
            throw StoreError("PostgreSQL: " + what + ": " + detail);
        }
    }

    // Runs a prepared statement by the time-out; a connection found closed is opened again first,
    // and once more if it turns out dead on the way (a restarted database).
    Result Run(const char* name, const char* const* values, int count) {
        const auto deadline = Clock::now() + timeout_;
        for (int attempt = 0;; ++attempt) {
            if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
                Connect(deadline);
                Configure(deadline);
            }
            Result r(nullptr, &PQclear);
            try {
                r = Send([&] { return PQsendQueryPrepared(conn_, name, count, values, nullptr, nullptr, 0); }, deadline);
            } catch (const StoreError&) {
                if (attempt == 0 && Clock::now() < deadline && !conn_) continue;  // it broke, not the clock
                throw;
            }
            if (r && PQresultStatus(r.get()) == PGRES_TUPLES_OK) return r;
            if (attempt == 0 && PQstatus(conn_) == CONNECTION_BAD) {
                Drop();
                continue;
            }
            Expect(r, PGRES_TUPLES_OK, std::string("the ") + name + " query failed");
        }
    }

    const std::string address_;
    const std::chrono::milliseconds timeout_;
    PGconn* conn_ = nullptr;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& address, const StoreSettings& settings) {
    const std::chrono::milliseconds timeout = settings.timeout;
    // A database that does not answer should fail the start within seconds.
    const std::chrono::milliseconds patience = std::max<std::chrono::milliseconds>(timeout, std::chrono::seconds(5));
    auto writer = std::make_unique<PostgresConnection>(address, timeout);
    writer->Open(patience, true);
    auto probe = std::make_unique<PostgresConnection>(address, timeout);
    probe->Open(patience, false);
    auto store = std::make_unique<ConnectionStore<PostgresConnection>>(
        settings, std::move(writer), std::move(probe), [address, timeout] {
            auto reader = std::make_unique<PostgresConnection>(address, timeout);
            reader->Open(timeout, false);
            return reader;
        });
    store->OpenOneReader(patience);  // a database that refuses readers fails the start
    return store;
}

}  // namespace leaderboard
