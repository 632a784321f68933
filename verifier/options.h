#pragma once
// Command line of arcwyn-verifier.
#include <optional>
#include <string>
#include <vector>

#include "verifier/judge_limits.h"

namespace verifier {

struct VerifierOptions {
    enum class Mode { Serve, Check, Judge };
    Mode mode = Mode::Serve;
    std::string database;  // empty: the server's default SQLite file in the game's data folder
    std::string name;      // kept with each verdict; empty: host name and process id
    std::string workDir;   // where each run gets its throw-away folder; empty: a new one under TMPDIR
    bool once = false;     // judge what waits, then stop
    int pollMs = 500;
    int dbTimeoutMs = 3000;
    bool quiet = false;
    JudgeLimits limits;
    // --check FILE: judge a recording on disk against the score given here.
    std::string checkFile, matchId, username;
    int64_t score = -1;
    // --judge FILE --data-dir DIR: the replay child.
    std::string judgeFile, dataDir;
};

struct ParsedVerifierOptions {
    std::optional<VerifierOptions> options;
    std::string message;  // the error, or the usage for --help
    bool help = false;
};

ParsedVerifierOptions ParseVerifierOptions(const std::vector<std::string>& args);
std::string VerifierUsage();

}  // namespace verifier
