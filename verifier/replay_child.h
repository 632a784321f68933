#pragma once
// The verifier's child (arcwyn-verifier --judge FILE --data-dir DIR): replays one recording
// headless, as the game's own headless run does, with the network off, and reports what the
// replay found on its standard output. It judges nothing against the database: the parent
// compares the report with the stored score (verdict.h).
//
// The report, one JSON line:
//   {"outcome": "replayed" | "malformed" | "too long" | "other version" | "refused",
//    "reason": "...", "version": "...", "seed": "...", "scene": "...", "frames": N,
//    "state": "...", "diverged_at": N (0: never), "checks": N (matched),
//    "sent": [{"match_id": "...", "username": "...", "score": "...", "frame": N}]}
// Before the replay begins it prints {"frames": N}, the frames it is about to play.
#include <string>

#include "verifier/judge_limits.h"

namespace verifier {

// Runs in the child process; returns its exit code.
int ReplayChild(const std::string& recordingPath, const std::string& dataDir, const JudgeLimits& limits);

}  // namespace verifier
