#pragma once
// The queue of runs waiting for a verdict, as a verifier sees it. On PostgreSQL any number of
// verifiers share it: a run taken is locked in the taker's open transaction (FOR UPDATE SKIP
// LOCKED), so no other verifier takes it, and the verdict is written in that same
// transaction, so a run is judged once; a verifier that dies (or whose connection breaks)
// rolls back and leaves the run to the next one at once. On SQLite one verifier serves the
// database (a lock file beside it keeps a second one out), and a run taken stays pending until
// its verdict is written.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace leaderboard {

// A run taken for judging, with the entry it was sent for as the server stored it.
struct RunToJudge {
    int64_t id = 0;
    std::string matchId;
    std::string username;
    int64_t score = 0;
    std::string gzip;   // the recording
    int64_t bytes = 0;  // its size unpacked
};

// What the replay of a run found. `status` is one of run_state's kVerified, kFailed and
// kOtherVersion (submission.h); the facts are empty when the replay did not get so far.
struct Verdict {
    std::string status;
    std::string reason;   // why it failed, in words
    std::string version;  // the game version the recording names
    std::string seed;
    std::string scene;
    int64_t frames = -1;  // frames replayed
    std::string state;    // the state digest the replay ended on
    std::string daily;    // the day ("YYYY-MM-DD") whose daily challenge the fight was, or empty
    int64_t judgeMs = 0;  // the wall time the judgement took

    static Verdict Of(std::string status, std::string reason) {
        Verdict v;
        v.status = std::move(status);
        v.reason = std::move(reason);
        return v;
    }
};

struct RunQueueSettings {
    std::chrono::milliseconds timeout{3000};  // for a connection, a lock or a statement
    // The longest a verifier may hold a run: past it the database ends the transaction and
    // the run goes back to the queue.
    std::chrono::milliseconds longestHold{std::chrono::minutes(10)};
    std::string verifierName;  // kept with each verdict
};

class RunQueue {
public:
    virtual ~RunQueue() = default;
    // The oldest pending run that no other verifier holds, held until Judge or Release;
    // nothing when none waits. Throws StoreError.
    virtual std::optional<RunToJudge> Take() = 0;
    // Writes the verdict of the run held and lets it go. False when the run was no longer
    // held (the database ended the hold): nothing was written then.
    virtual bool Judge(const Verdict& verdict) = 0;
    // Lets the run held go unjudged.
    virtual void Release() = 0;
    // Runs waiting for a verdict.
    virtual int64_t Waiting() = 0;
};

// "sqlite:PATH" or "postgresql://...", as the server's --db; creates the schema when missing.
// Throws StoreError (also when another verifier holds a SQLite database).
std::unique_ptr<RunQueue> OpenRunQueue(const std::string& address, const RunQueueSettings& settings);

}  // namespace leaderboard
