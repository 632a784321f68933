// arcwyn-verifier: judges the runs sent to the leaderboard by replaying each one headless with
// the game's own layers (see --help and docs/architecture.md, "The road of a run").
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include <nlohmann/json.hpp>

#include "server/store/data_folder_path.h"
#include "server/store/run_bytes.h"
#include "server/store/run_queue.h"
#include "server/store/score_store.h"
#include "verifier/options.h"
#include "verifier/replay_child.h"
#include "verifier/run_judge.h"

namespace {

namespace fs = std::filesystem;
using verifier::VerifierOptions;

// Set by the signal handlers and read at the top of Serve's loop, so a stop takes effect between
// two runs and not in the middle of a judgement.
std::atomic<bool> g_stop{false};

int Fail(const std::string& message) {
    std::cerr << "arcwyn-verifier: " << message << std::endl;
    return 2;
}

// Linux's link to the running binary, which does not depend on argv[0] or the working folder.
// Empty on failure, which main turns into an error because replays are started from this path.
std::string ThisProgram() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

std::string DefaultName() {
    char host[256] = {};
    // One byte less than the buffer is offered, so the name ends in a zero even when a long host
    // name is cut.
    gethostname(host, sizeof host - 1);
    return std::string(host) + ":" + std::to_string(getpid());
}

void Say(const VerifierOptions& o, const std::string& line) {
    if (!o.quiet) std::cout << "arcwyn-verifier: " << line << std::endl;
}

// A negative frame count is left out: 3600 frames and 850 ms end the line in "(3600 frames, 850
// ms)", a count of -1 in "(850 ms)".
std::string Describe(const leaderboard::RunToJudge& run, const leaderboard::Verdict& v) {
    std::string line = run.matchId + " " + v.status;
    if (!v.reason.empty()) line += ": " + v.reason;
    if (v.frames >= 0) line += " (" + std::to_string(v.frames) + " frames";
    else line += " (";
    line += (v.frames >= 0 ? ", " : "") + std::to_string(v.judgeMs) + " ms)";
    return line;
}

// --check FILE: one recording on disk, judged against the score given on the command line.
int Check(const VerifierOptions& o, const std::string& program, const std::string& workDir) {
    std::ifstream in(o.checkFile, std::ios::binary);
    if (!in) return Fail("cannot read " + o.checkFile);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The recording is packed as a run from the queue would be, with its unpacked size beside it,
    // so JudgeRun serves both modes.
    leaderboard::RunToJudge run{0, o.matchId, o.username, o.score, leaderboard::Gzip(text), static_cast<int64_t>(text.size())};
    std::string problem;
    const auto verdict = verifier::JudgeRun(run, program, workDir, o.limits, problem);
    if (!verdict) return Fail(problem);
    const nlohmann::json line = {{"run", verdict->status}, {"reason", verdict->reason}, {"version", verdict->version},
                                 {"seed", verdict->seed}, {"scene", verdict->scene}, {"frames", verdict->frames},
                                 {"state", verdict->state}, {"judge_ms", verdict->judgeMs}};
    std::cout << line.dump() << std::endl;
    // The exit status tells the outcomes apart: 0 for a verified run, 1 for another verdict, 2
    // (from Fail) when no verdict was reached.
    return verdict->status == leaderboard::run_state::kVerified ? 0 : 1;
}

int Serve(const VerifierOptions& o, const std::string& program, const std::string& workDir) {
    const std::string database = o.database.empty() ? leaderboard::DefaultDatabaseAddress() : o.database;
    leaderboard::RunQueueSettings settings;
    settings.timeout = std::chrono::milliseconds(o.dbTimeoutMs);
    // A run may be held for as long as the slowest judgement allowed, plus half a minute. With the
    // default limits that is 540000 frames, 455 s of CPU, 920 s of wall clock and so a hold of 950
    // s; with a shorter one the hold could end while the replay is still within its limits.
    settings.longestHold = std::chrono::milliseconds(static_cast<int64_t>(o.limits.WallSeconds(o.limits.MaxFrames()) * 1000)) +
                           std::chrono::seconds(30);
    settings.verifierName = o.name.empty() ? DefaultName() : o.name;
    std::unique_ptr<leaderboard::RunQueue> queue;
    try {
        queue = leaderboard::OpenRunQueue(database, settings);
    } catch (const leaderboard::StoreError& e) {
        return Fail(e.what());
    }
    // A PostgreSQL address can carry a password, so only a SQLite address is printed.
    Say(o, "judging the runs of " + (database.rfind("sqlite:", 0) == 0 ? database : std::string("a PostgreSQL database")) +
               " as " + settings.verifierName);
    uint64_t judged = 0;
    while (!g_stop) {
        std::optional<leaderboard::RunToJudge> run;
        try {
            run = queue->Take();
        } catch (const leaderboard::StoreError& e) {
            Say(o, std::string("the database failed: ") + e.what() + "; trying again");
            std::this_thread::sleep_for(std::chrono::milliseconds(o.pollMs));
            continue;
        }
        if (!run) {
            // An empty queue ends a --once run; a database error above is retried even then.
            if (o.once) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(o.pollMs));
            continue;
        }
        std::string problem;
        const auto verdict = verifier::JudgeRun(*run, program, workDir, o.limits, problem);
        // No verdict means the judging itself failed and says nothing about the run, so the run is
        // released before the program ends with 2.
        if (!verdict) {
            queue->Release();
            return Fail(problem);
        }
        bool written = false;
        try {
            written = queue->Judge(*verdict);
        } catch (const leaderboard::StoreError& e) {
            Say(o, std::string("cannot write the verdict: ") + e.what());
        }
        if (written) {
            ++judged;
            Say(o, Describe(*run, *verdict));
        } else {
            Say(o, run->matchId + ": the run was no longer held; another verifier judges it");
        }
    }
    Say(o, "stopped after " + std::to_string(judged) + " verdicts");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = verifier::ParseVerifierOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::cout << parsed.message;
        return 0;
    }
    if (!parsed.options) return Fail(parsed.message);
    const VerifierOptions& o = *parsed.options;
    // The replay child leaves here, ahead of the signal handlers and the work folder, which are
    // for the process that starts the replays.
    if (o.mode == VerifierOptions::Mode::Judge) return verifier::ReplayChild(o.judgeFile, o.dataDir, o.limits);

    const std::string program = ThisProgram();
    if (program.empty()) return Fail("cannot find its own executable to start replays from");
    // With SIGPIPE ignored, writing to a closed pipe gives an error the caller can handle and does
    // not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGTERM, [](int) { g_stop = true; });
    std::signal(SIGINT, [](int) { g_stop = true; });

    std::string workDir = o.workDir;
    bool ownWorkDir = false;
    if (workDir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/arcwyn-verifier-XXXXXX";
        // mkdtemp replaces the X's in place, so pattern then holds the name of the folder it made.
        if (!mkdtemp(pattern.data())) return Fail("cannot make a work folder under " + pattern);
        workDir = pattern;
        ownWorkDir = true;
    } else {
        std::error_code ec;
        fs::create_directories(workDir, ec);
        if (!fs::is_directory(workDir)) return Fail("cannot use the work folder " + workDir);
    }
    const int code = o.mode == VerifierOptions::Mode::Check ? Check(o, program, workDir) : Serve(o, program, workDir);
    // Only a folder made above is removed; one given with --work-dir stays. The error code keeps a
    // failed removal from throwing or changing the exit status.
    if (ownWorkDir) {
        std::error_code ec;
        fs::remove_all(workDir, ec);
    }
    return code;
}
