#pragma once
// One run judged from its stored bytes: unpacked within the cap into a throw-away folder of
// its own, replayed in the sandbox, the verdict made, the folder removed.
#include <optional>
#include <string>

#include "server/store/run_queue.h"
#include "verifier/judge_limits.h"

namespace verifier {

// `program` is this executable (the child is started from it); `workDir` holds the run's folder.
// Nothing when the verifier cannot judge at all (its sandbox refused): the run goes back.
std::optional<leaderboard::Verdict> JudgeRun(const leaderboard::RunToJudge& run, const std::string& program,
                                            const std::string& workDir, const JudgeLimits& limits, std::string& problem);

}  // namespace verifier
