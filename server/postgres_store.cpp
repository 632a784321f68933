#include "server/postgres_store.h"

#include <libpq-fe.h>

#include <array>
#include <charconv>

#include "server/connection_pool.h"

namespace leaderboard {

namespace {

// Several servers may start at once on an empty database; the lock keeps their schema
// creation from racing.
constexpr const char* kSchema =
    "SELECT pg_advisory_lock(7226691);"
    "CREATE TABLE IF NOT EXISTS entries ("
    " id BIGSERIAL PRIMARY KEY,"
    " season INTEGER NOT NULL,"
    " match_id TEXT NOT NULL UNIQUE,"
    " username TEXT NOT NULL,"
    " score BIGINT NOT NULL,"
    " submitted_at TIMESTAMPTZ NOT NULL DEFAULT now());"
    "CREATE INDEX IF NOT EXISTS entries_by_rank ON entries (season, score DESC, id);"
    "SELECT pg_advisory_unlock(7226691);";

// The insert and the place in one statement: the sub-selects see the table as it was before
// the insert, so the new entry is counted once by hand.
constexpr const char* kSave =
    "WITH added AS (INSERT INTO entries (season, match_id, username, score) VALUES ($1::int, $2, $3, $4::bigint) "
    "ON CONFLICT (match_id) DO NOTHING RETURNING id) "
    "SELECT (SELECT count(*) FROM entries WHERE season = $1::int AND "
    "(score > $4::bigint OR (score = $4::bigint AND id < added.id))) + 1, "
    "(SELECT count(*) FROM entries WHERE season = $1::int) + 1 FROM added";
constexpr const char* kTop =
    "SELECT match_id, username, score FROM entries WHERE season = $1::int ORDER BY score DESC, id ASC LIMIT $2::int";

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

int64_t ToInt(const char* text) {
    int64_t value = 0;
    std::from_chars(text, text + std::char_traits<char>::length(text), value);
    return value;
}

class PostgresConnection {
public:
    explicit PostgresConnection(const std::string& address) : conn_(Connect(address), &PQfinish) {
        if (!conn_ || PQstatus(conn_.get()) != CONNECTION_OK)
            throw StoreError("cannot connect to PostgreSQL: " + ErrorText());
        // "relation already exists, skipping" and the like are not worth a log line.
        PQsetNoticeProcessor(conn_.get(), [](void*, const char*) {}, nullptr);
        Check(Result(PQexec(conn_.get(), kSchema), &PQclear), PGRES_TUPLES_OK, "cannot set up the schema");
        Prepare("save", kSave, 4);
        Prepare("top", kTop, 2);
        Prepare("ping", "SELECT 1", 0);
    }

    SaveResult Save(int season, const Entry& e) {
        const std::string seasonText = std::to_string(season), scoreText = std::to_string(e.score);
        const std::array<const char*, 4> values = {seasonText.c_str(), e.matchId.c_str(), e.username.c_str(),
                                                   scoreText.c_str()};
        Result r = Run("save", values.data(), 4);
        SaveResult result;
        if (PQntuples(r.get()) == 0) {
            result.duplicate = true;
            return result;
        }
        result.place = ToInt(PQgetvalue(r.get(), 0, 0));
        result.total = ToInt(PQgetvalue(r.get(), 0, 1));
        return result;
    }

    std::vector<Entry> Top(int season, int limit) {
        const std::string seasonText = std::to_string(season), limitText = std::to_string(limit);
        const std::array<const char*, 2> values = {seasonText.c_str(), limitText.c_str()};
        Result r = Run("top", values.data(), 2);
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
    // A dead host should fail the start within seconds; an address may still set its own time-out.
    static PGconn* Connect(const std::string& address) {
        const char* keywords[] = {"connect_timeout", "dbname", nullptr};
        const char* values[] = {"5", address.c_str(), nullptr};
        return PQconnectdbParams(keywords, values, 1);
    }
    std::string ErrorText() const {
        // libpq's messages span lines; the log keeps one line per event.
        const std::string raw = conn_ ? PQerrorMessage(conn_.get()) : "out of memory";
        std::string text;
        for (const char c : raw) {
            const bool space = c == '\n' || c == '\t' || c == ' ';
            if (!space) text += c;
            else if (!text.empty() && text.back() != ' ') text += ' ';
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    void Check(const Result& r, ExecStatusType expected, const std::string& what) const {
        if (!r || PQresultStatus(r.get()) != expected) throw StoreError("PostgreSQL: " + what + ": " + ErrorText());
    }
    void Prepare(const char* name, const char* sql, int params) {
        Check(Result(PQprepare(conn_.get(), name, sql, params, nullptr), &PQclear), PGRES_COMMAND_OK,
              std::string("cannot prepare ") + name);
    }
    // Runs a prepared statement; a dropped connection is reopened once (its statements with it).
    Result Run(const char* name, const char* const* values, int count) {
        for (int attempt = 0;; ++attempt) {
            Result r(PQexecPrepared(conn_.get(), name, count, values, nullptr, nullptr, 0), &PQclear);
            if (r && PQresultStatus(r.get()) == PGRES_TUPLES_OK) return r;
            if (attempt == 0 && PQstatus(conn_.get()) == CONNECTION_BAD) {
                PQreset(conn_.get());
                if (PQstatus(conn_.get()) == CONNECTION_OK) {
                    Prepare("save", kSave, 4);
                    Prepare("top", kTop, 2);
                    Prepare("ping", "SELECT 1", 0);
                    continue;
                }
            }
            Check(r, PGRES_TUPLES_OK, std::string("the ") + name + " query failed");
        }
    }
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn_;
};

class PostgresStore : public ScoreStore {
public:
    PostgresStore(const std::string& address, int connections) {
        for (int i = 0; i < connections; ++i) pool_.Add(std::make_unique<PostgresConnection>(address));
    }
    SaveResult Save(int season, const Entry& entry) override { return pool_.Acquire()->Save(season, entry); }
    std::vector<Entry> Top(int season, int limit) override { return pool_.Acquire()->Top(season, limit); }
    bool Healthy() override { return pool_.Acquire()->Ping(); }

private:
    ConnectionPool<PostgresConnection> pool_;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& address, int connections) {
    return std::make_unique<PostgresStore>(address, connections);
}

}  // namespace leaderboard
