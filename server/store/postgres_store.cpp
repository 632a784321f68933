/*
 * Keeps scores, boards and run recordings in PostgreSQL through a fixed set of prepared
 * statements. Each store operation becomes one or two statements on a connection, and their rows
 * are turned into results by column position, so the select lists and the code that reads them
 * must change together. Opening goes in order: the writer connects first and creates the schema,
 * then the probe and the readers connect to tables that already exist.
 */
#include "server/store/postgres_store.h"

#include "server/store/connection_store.h"
#include "server/store/postgres_db.h"
#include "server/store/schema.h"

namespace leaderboard {

namespace {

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
// Run after a batch that left some entries out, to compare the stored name and score with the ones
// sent.
constexpr const char* kExisting = "SELECT match_id, username, score FROM entries WHERE match_id = ANY($1::text[])";
// The board: entries with the state of their runs, failed runs left out, and the daily
// challenge's fights, which their day's board lists instead.
constexpr const char* kTop =
    "SELECT e.match_id, e.username, e.score, coalesce(r.status, 'none') FROM entries e"
    " LEFT JOIN runs r ON r.match_id = e.match_id"
    " WHERE e.season = $1::int AND (r.status IS NULL OR (r.status <> 'failed' AND r.daily IS NULL))"
    " ORDER BY e.score DESC, e.id ASC LIMIT $2::int";
// The inner join drops entries without a run, which the board above keeps with the state 'none'.
constexpr const char* kTopVerified =
    "SELECT e.match_id, e.username, e.score, r.status FROM entries e"
    " JOIN runs r ON r.match_id = e.match_id"
    " WHERE e.season = $1::int AND r.status = 'verified' AND r.daily IS NULL"
    " ORDER BY e.score DESC, e.id ASC LIMIT $2::int";
// A day's board: its verified daily runs, sent on the day or the next in UTC.
constexpr const char* kDailyTop =
    "SELECT e.match_id, e.username, e.score, r.status FROM runs r"
    " JOIN entries e ON e.match_id = r.match_id"
    " WHERE r.daily = $1::text AND r.status = 'verified'"
    " AND e.submitted_at >= ($1::date)::timestamp AT TIME ZONE 'UTC'"
    " AND e.submitted_at < ($1::date + 2)::timestamp AT TIME ZONE 'UTC'"
    " ORDER BY e.score DESC, e.id ASC LIMIT $2::int";
// The EXISTS test makes a run for an unknown match insert nothing instead of breaking the foreign
// key. A match that already has a run also inserts nothing, so an empty result has two meanings
// and SaveRun asks for the hash to tell them apart.
constexpr const char* kInsertRun =
    "INSERT INTO runs (match_id, recording, recording_bytes, recording_sha256)"
    " SELECT $1::text, $2::bytea, $3::bigint, $4::text WHERE EXISTS (SELECT 1 FROM entries WHERE match_id = $1::text)"
    " ON CONFLICT (match_id) DO NOTHING RETURNING id";
constexpr const char* kRunHash = "SELECT recording_sha256 FROM runs WHERE match_id = $1::text";
// A pending or failed run gives no row, just like a match without a run.
constexpr const char* kVerifiedRun = "SELECT recording FROM runs WHERE match_id = $1::text AND status = 'verified'";

// The number after each statement is its parameter count and has to agree with the highest $n in
// its text: save_batch uses $1 to $4, hence 4.
std::vector<PgStatement> Statements() {
    return {{"save_batch", kSaveBatch, 4}, {"existing", kExisting, 1}, {"top", kTop, 2},
            {"top_verified", kTopVerified, 2}, {"daily_top", kDailyTop, 2}, {"insert_run", kInsertRun, 4}, {"run_hash", kRunHash, 1},
            {"verified_run", kVerifiedRun, 1}, {"ping", "SELECT 1", 0}};
}

// Owns one PostgresDb, so it too serves one thread at a time.
class PostgresConnection {
public:
    PostgresConnection(const std::string& address, std::chrono::milliseconds timeout)
        : db_(address, timeout, Statements(), RequestSessionSettings(timeout)) {}

    // Connects now (for the start-up, with its own patience) and creates the schema.
    void Open(std::chrono::milliseconds patience, bool createSchema) {
        db_.Open(patience, createSchema ? schema::kPostgres : nullptr);
    }

    // Gives one result per entry, in the order of `entries`. Entries that were inserted get a
    // place and a total; those already in the table are marked as duplicates and compared with the
    // stored row.
    std::vector<SaveResult> SaveBatch(int season, const std::vector<Entry>& entries) {
        std::vector<std::string> ids, names, scores;
        for (const Entry& e : entries) {
            ids.push_back(e.matchId);
            names.push_back(e.username);
            scores.push_back(std::to_string(e.score));
        }
        // With one entry of 60 points in the season, a batch of 50 and 70 puts 70 at 0 + 0 + 1 = 1
        // and 50 at 1 + 1 + 1 = 3. Both get the total 1 + 2 = 3, since a total counts the whole
        // batch.
        const PgResult added = db_.Run("save_batch", {std::to_string(season), PostgresDb::ArrayLiteral(ids),
                                                      PostgresDb::ArrayLiteral(names), PostgresDb::ArrayLiteral(scores)});
        std::vector<SaveResult> results(entries.size());
        std::vector<bool> stored(entries.size(), false);
        const int rows = PQntuples(added.get());
        for (int r = 0; r < rows; ++r) {
            const std::string id = PQgetvalue(added.get(), r, 0);
            // Rows are matched by id because SQL promises no order for them without an ORDER BY.
            for (size_t i = 0; i < entries.size(); ++i) {
                if (entries[i].matchId != id) continue;
                results[i].place = PostgresDb::ToInt(PQgetvalue(added.get(), r, 1));
                results[i].total = PostgresDb::ToInt(PQgetvalue(added.get(), r, 2));
                stored[i] = true;
            }
        }
        // As many rows as entries means that nothing was left out, which saves the second query.
        if (rows == static_cast<int>(entries.size())) return results;
        // The others were there before: a resend of the same score, or another one refused.
        std::vector<std::string> missing;
        for (size_t i = 0; i < entries.size(); ++i)
            if (!stored[i]) missing.push_back(entries[i].matchId);
        // A statement of its own sees rows committed since the batch began, including one from
        // another server process that caused the conflict.
        const PgResult existing = db_.Run("existing", {PostgresDb::ArrayLiteral(missing)});
        for (size_t i = 0; i < entries.size(); ++i) {
            if (stored[i]) continue;
            results[i].duplicate = true;
            // `sameEntry` is set only from a row that was found, and needs both name and score to
            // agree.
            for (int r = 0; r < PQntuples(existing.get()); ++r) {
                if (entries[i].matchId != PQgetvalue(existing.get(), r, 0)) continue;
                results[i].sameEntry = entries[i].username == PQgetvalue(existing.get(), r, 1) &&
                                       entries[i].score == PostgresDb::ToInt(PQgetvalue(existing.get(), r, 2));
            }
        }
        return results;
    }

    // Any filter other than VerifiedOnly gets the general board.
    std::vector<Entry> Top(int season, int limit, BoardFilter filter) {
        return Entries(db_.Run(filter == BoardFilter::VerifiedOnly ? "top_verified" : "top",
                               {std::to_string(season), std::to_string(limit)}));
    }

    // For the day 2024-05-01 the board takes entries submitted from 2024-05-01 00:00 UTC up to,
    // but not including, 2024-05-03 00:00 UTC.
    std::vector<Entry> DailyTop(const std::string& day, int limit) {
        return Entries(db_.Run("daily_top", {day, std::to_string(limit)}));
    }

    // The first recording stored for a match stays: a later one is only compared with it by hash
    // and never replaces it.
    RunSaved SaveRun(const RunUpload& run) {
        // The flags mark the second value, the gzip data, as raw bytes; the other three go as
        // text.
        const PgResult added =
            db_.Run("insert_run", {run.matchId, run.gzip, std::to_string(run.bytes), run.sha256}, {false, true, false, false});
        if (PQntuples(added.get()) == 1) return RunSaved::Stored;
        const PgResult stored = db_.Run("run_hash", {run.matchId});
        // No insert and no stored run leaves one explanation: the match has no entry.
        if (PQntuples(stored.get()) == 0) return RunSaved::UnknownMatch;
        return run.sha256 == PQgetvalue(stored.get(), 0, 0) ? RunSaved::AlreadyStored : RunSaved::Conflict;
    }

    std::optional<std::string> VerifiedRun(const std::string& matchId) {
        const PgResult r = db_.Run("verified_run", {matchId});
        if (PQntuples(r.get()) == 0) return std::nullopt;
        // The recording is returned as stored, still compressed.
        return PostgresDb::Bytes(r.get(), 0, 0);
    }

    bool Ping() { return db_.Ping(); }

private:
    // The rows of a board: match id, name, score, run state.
    static std::vector<Entry> Entries(const PgResult& r) {
        std::vector<Entry> entries;
        // All three board queries select these four columns in this order.
        const int rows = PQntuples(r.get());
        entries.reserve(static_cast<size_t>(rows));
        for (int i = 0; i < rows; ++i)
            entries.push_back({PQgetvalue(r.get(), i, 0), PQgetvalue(r.get(), i, 1),
                               PostgresDb::ToInt(PQgetvalue(r.get(), i, 2)), PQgetvalue(r.get(), i, 3)});
        return entries;
    }

    PostgresDb db_;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& address, const StoreSettings& settings) {
    const std::chrono::milliseconds timeout = settings.timeout;
    // A database that does not answer should fail the start within seconds.
    const std::chrono::milliseconds patience = std::max<std::chrono::milliseconds>(timeout, std::chrono::seconds(5));
    // The schema has to be there before any connection prepares statements that name its tables,
    // so the writer goes first.
    auto writer = std::make_unique<PostgresConnection>(address, timeout);
    writer->Open(patience, true);
    auto probe = std::make_unique<PostgresConnection>(address, timeout);
    probe->Open(patience, false);
    auto store = std::make_unique<ConnectionStore<PostgresConnection>>(
        settings, std::move(writer), std::move(probe), [address, timeout] {
            // The lambda holds copies of the address and time-out, so it can open readers after
            // this function has returned. Such a reader gets the plain time-out, not the longer
            // patience of the start.
            auto reader = std::make_unique<PostgresConnection>(address, timeout);
            reader->Open(timeout, false);
            return reader;
        });
    store->OpenOneReader(patience);  // a database that refuses readers fails the start
    return store;
}

}  // namespace leaderboard
