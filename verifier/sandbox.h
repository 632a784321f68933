#pragma once
// The replay of one run in a child process of its own, so that a run that crashes, hangs or
// grows the replay's memory harms only that child: the verifier judges the run "failed" and
// goes on. The child is this same program started with --judge (replay_child.h); it gets a
// clean environment, no inherited descriptors, limits on its address space, CPU time, file
// sizes and open files, no network (a seccomp filter refuses every socket but local ones),
// and dies with the verifier. It announces the run's length first, which sets the wall-clock
// limit, and then writes its report: one JSON line each on its standard output.
#include <nlohmann/json.hpp>
#include <string>

#include "verifier/judge_limits.h"

namespace verifier {

struct ChildOutcome {
    enum class Kind {
        Reported,  // the child wrote its report
        OverTime,  // past its CPU budget or the wall-clock limit
        Crashed,   // ended by a signal, or without a report
    };
    Kind kind = Kind::Crashed;
    nlohmann::json report;  // when Reported
    std::string detail;     // what ended it otherwise ("signal 11", "wall clock")
    double wallSeconds = 0;
};

// Runs `program --judge recordingPath --data-dir dataDir` with the limits, and waits for it.
ChildOutcome RunJudgeChild(const std::string& program, const std::string& recordingPath, const std::string& dataDir,
                           const JudgeLimits& limits);

// In the child, before it reads the recording: no network from here on (every socket but a
// local one is refused), no new privileges. False, with the reason, when the filter could not
// be set (the child then refuses to replay).
bool CloseTheNetwork(std::string& why);
// In the child once the run's length is known: the CPU budget for `frames`.
void LimitCpuTo(double seconds);

}  // namespace verifier
