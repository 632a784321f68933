#pragma once
// The leaderboard's tables, created by the first server or verifier that opens a database.
//   entries  one row per match: its season, match id, player name and score.
//   runs     the recording of a match's fight (gzip), sent after its score, with the verdict
//            of its replay: status 'pending' until a verifier has judged it, then 'verified',
//            'failed' (with the reason) or 'other version'; `judgements` counts the verdicts
//            written (one, unless an operator sent the run back to the queue). What the replay
//            found (the game version, the seed, the scene, its frames and final state digest,
//            and the day when the fight was that day's daily challenge) is kept with the verdict
//            for boards that select runs by them.
namespace leaderboard::schema {

// In one write transaction, so that processes starting together on a new file take turns.
inline constexpr const char* kSqlite =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS entries ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " season INTEGER NOT NULL,"
    " match_id TEXT NOT NULL UNIQUE,"
    " username TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " submitted_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')));"
    "CREATE INDEX IF NOT EXISTS entries_by_rank ON entries (season, score DESC, id);"
    "CREATE TABLE IF NOT EXISTS runs ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " match_id TEXT NOT NULL UNIQUE REFERENCES entries (match_id),"
    " recording BLOB NOT NULL,"
    " recording_bytes INTEGER NOT NULL,"
    " recording_sha256 TEXT NOT NULL,"
    " received_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),"
    " status TEXT NOT NULL DEFAULT 'pending',"
    " reason TEXT NOT NULL DEFAULT '',"
    " judgements INTEGER NOT NULL DEFAULT 0,"
    " judged_at TEXT, judged_by TEXT, judge_ms INTEGER,"
    " version TEXT, seed TEXT, scene TEXT, frames INTEGER, state TEXT, daily TEXT);"
    "CREATE INDEX IF NOT EXISTS runs_by_status ON runs (status, id);"
    "COMMIT;";

// Columns added to a table after a database may have been made without them, each added when
// missing (SQLite has no ADD COLUMN IF NOT EXISTS), then what needs them.
inline constexpr const char* kSqliteLaterColumns[] = {"ALTER TABLE runs ADD COLUMN daily TEXT"};
inline constexpr const char* kSqliteAfterColumns =
    "CREATE INDEX IF NOT EXISTS runs_by_daily ON runs (daily, status) WHERE daily IS NOT NULL;";

// Several processes may start at once on an empty database: the lock is held until the schema
// is committed, so the later ones find it complete.
inline constexpr const char* kPostgres =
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
    "CREATE TABLE IF NOT EXISTS runs ("
    " id BIGSERIAL PRIMARY KEY,"
    " match_id TEXT NOT NULL UNIQUE REFERENCES entries (match_id),"
    " recording BYTEA NOT NULL,"
    " recording_bytes BIGINT NOT NULL,"
    " recording_sha256 TEXT NOT NULL,"
    " received_at TIMESTAMPTZ NOT NULL DEFAULT now(),"
    " status TEXT NOT NULL DEFAULT 'pending',"
    " reason TEXT NOT NULL DEFAULT '',"
    " judgements INTEGER NOT NULL DEFAULT 0,"
    " judged_at TIMESTAMPTZ, judged_by TEXT, judge_ms BIGINT,"
    " version TEXT, seed TEXT, scene TEXT, frames BIGINT, state TEXT, daily TEXT);"
    "ALTER TABLE runs ADD COLUMN IF NOT EXISTS daily TEXT;"
    "CREATE INDEX IF NOT EXISTS runs_by_status ON runs (status, id);"
    "CREATE INDEX IF NOT EXISTS runs_by_daily ON runs (daily, status) WHERE daily IS NOT NULL;"
    "COMMIT;";

}  // namespace leaderboard::schema
