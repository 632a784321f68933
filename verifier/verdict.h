#pragma once
// The verdict on a run: what its replay found (sandbox.h, replay_child.h) held against the
// score the server stored for its match. Verified only when the replay ran to the frame it
// sent its score without a digest divergence, and that submission holds exactly the stored
// match id, name (as the server stores names) and score.
#include <optional>
#include <string>

#include "server/store/run_queue.h"
#include "verifier/sandbox.h"

namespace verifier {

// Nothing when the outcome says the verifier itself cannot judge (its sandbox was refused):
// the run then goes back to the queue.
std::optional<leaderboard::Verdict> VerdictOn(const leaderboard::RunToJudge& run, const ChildOutcome& outcome,
                                             const JudgeLimits& limits);

}  // namespace verifier
