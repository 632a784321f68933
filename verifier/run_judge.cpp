/*
 * Takes a stored recording from gzip bytes to a verdict: it is unpacked under the size cap,
 * written to a folder of its own, replayed through RunJudgeChild, and VerdictOn holds the result
 * against the stored score. Bytes that cannot be unpacked fail the run before a child is started.
 * An empty result means the run was not judged, and problem then says why.
 */
#include "verifier/run_judge.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "server/store/run_bytes.h"
#include "server/store/submission.h"
#include "verifier/sandbox.h"
#include "verifier/verdict.h"

namespace verifier {

namespace fs = std::filesystem;

std::optional<leaderboard::Verdict> JudgeRun(const leaderboard::RunToJudge& run, const std::string& program,
                                            const std::string& workDir, const JudgeLimits& limits, std::string& problem) {
    const auto start = std::chrono::steady_clock::now();
    auto finished = [&](leaderboard::Verdict verdict) {
        verdict.judgeMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        return std::optional<leaderboard::Verdict>(std::move(verdict));
    };
    leaderboard::Unpacked recording = leaderboard::Gunzip(run.gzip, limits.maxRunBytes);
    if (recording.outcome == leaderboard::Unpacked::Outcome::TooLarge)
        return finished(leaderboard::Verdict::Of(leaderboard::run_state::kFailed,
                         "too long: the recording is larger than " + std::to_string(limits.maxRunBytes) + " bytes"));
    if (recording.outcome != leaderboard::Unpacked::Outcome::Ok)
        return finished(leaderboard::Verdict::Of(leaderboard::run_state::kFailed, "malformed: the stored recording's gzip data is damaged"));

    // The process id separates verifiers and the atomic counter separates calls within one, so
    // process 812 makes run-812-1, then run-812-2. A folder left by an earlier process with the
    // same id is cleared first.
    static std::atomic<uint64_t> counter{0};
    const fs::path folder = fs::path(workDir) / ("run-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder / "data", ec);
    const fs::path file = folder / "recording.txt";
    {
        // The stream closes, and so flushes, at the end of this scope, before the child opens the
        // file. A folder that could not be created also shows here, as a failed open.
        std::ofstream out(file, std::ios::binary);
        out.write(recording.bytes.data(), static_cast<std::streamsize>(recording.bytes.size()));
        if (!out) {
            problem = "cannot write " + file.string();
            fs::remove_all(folder, ec);
            return std::nullopt;
        }
    }
    recording = {};
    const ChildOutcome outcome = RunJudgeChild(program, file.string(), (folder / "data").string(), limits);
    fs::remove_all(folder, ec);
    auto verdict = VerdictOn(run, outcome, limits);
    if (!verdict) {
        // The report is const here, so the key must be known to exist before it is indexed.
        problem = "the replay was refused its sandbox: " + (outcome.report.contains("reason") ? outcome.report["reason"].dump() : outcome.detail);
        return std::nullopt;
    }
    return finished(std::move(*verdict));
}

}  // namespace verifier
