/*
 * Starts the replay as a confined child process and turns the way it ended into a ChildOutcome.
 * RunJudgeChild prepares the arguments and environment, forks, and reads the child's pipe until it
 * closes, the deadline passes or the output grows too large; then it reaps the child and sorts the
 * ending. BecomeChild sets the limits that must hold from the start, between fork and exec.
 * CloseTheNetwork and LimitCpuTo are for the child to call on itself later, the second one once it
 * knows how long the run is.
 */
#include "verifier/sandbox.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace verifier {

namespace {

using Clock = std::chrono::steady_clock;

// The most a child may print: its two lines are small.
constexpr size_t kMaxOutputBytes = 1 << 20;

// Soft and hard limit are set alike, so an unprivileged child cannot raise the value again.
void Limit(int resource, rlim_t value) {
    const rlimit limit{value, value};
    setrlimit(resource, &limit);
}

// The environment the replay sees: nothing of the verifier's own (ARCWYN_* settings would change
// the game, a display or sound driver what it opens), only where the resources are.
std::vector<std::string> ChildEnvironment(const std::string& dataDir) {
    // HOME is the run's own data folder, so files the replay puts under its home land there and go
    // when JudgeRun removes the run's folder.
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + dataDir, "ARCWYN_DATA_DIR=" + dataDir,
                                    "LC_ALL=C"};
    if (const char* resources = std::getenv("ARCWYN_RESOURCES")) env.push_back(std::string("ARCWYN_RESOURCES=") + resources);
    // The sanitizer builds keep their options (the tests set them).
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    return env;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void BecomeChild(int out, int err, const std::vector<char*>& argv, const std::vector<char*>& envp,
                              rlim_t memory) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // a verifier killed midway takes its replay with it
    // The child leads a group of its own, whose id is its pid. That lets the parent reach its
    // descendants with kill(-pid) without hitting itself.
    setpgid(0, 0);
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(out, 1);
    dup2(err, 2);
    // Closes everything from descriptor 3 up, including the originals of out and err. It has to
    // follow the dup2 calls, whose copies on 1 and 2 do not carry close-on-exec and so survive
    // execve.
    syscall(SYS_close_range, 3, ~0U, 0);
    Limit(RLIMIT_CORE, 0);
    Limit(RLIMIT_NOFILE, 256);
    Limit(RLIMIT_FSIZE, rlim_t{64} << 20);
    Limit(RLIMIT_NPROC, 4096);
    // Start-up and parsing; the child sets its budget for the replay once it knows the length.
    const rlimit cpu{static_cast<rlim_t>(JudgeLimits::kStartCpuSeconds), RLIM_INFINITY};
    // The hard limit stays infinite here because an unprivileged process can lower it but not
    // raise it. LimitCpuTo must still be able to set a larger budget for the replay.
    setrlimit(RLIMIT_CPU, &cpu);
    if (memory) Limit(RLIMIT_AS, memory);
    execve(argv[0], argv.data(), envp.data());
    // Reached when execve fails. _exit skips the exit handlers and stream buffers copied from the
    // parent, and the parent reports exit code 127 without a report.
    _exit(127);
}

// GCC announces the address sanitizer with a macro, Clang through __has_feature, so both are
// asked.
bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

}  // namespace

ChildOutcome RunJudgeChild(const std::string& program, const std::string& recordingPath, const std::string& dataDir,
                           const JudgeLimits& limits) {
    ChildOutcome outcome;
    const auto start = Clock::now();
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        outcome.detail = std::string("cannot make a pipe: ") + std::strerror(errno);
        return outcome;
    }
    // One level above dataDir is the run's folder, so the error output stays out of the replay's
    // data and is removed with the rest.
    const std::string errPath = dataDir + "/../replay.stderr";
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::vector<std::string> args = {program, "--judge", recordingPath, "--data-dir", dataDir,
                                     "--max-run-seconds", std::to_string(limits.maxRunSeconds),
                                     "--min-speed", std::to_string(limits.minSpeed),
                                     "--max-run-bytes", std::to_string(limits.maxRunBytes)};
    std::vector<std::string> env = ChildEnvironment(dataDir);
    std::vector<char*> argv, envp;
    // The pointer arrays are built before the fork because allocating memory is not
    // async-signal-safe. They point into args and env, so neither vector may change from here
    // until the child has called execve.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The sanitizers reserve terabytes of address space; their builds go without that cap.
    const rlim_t memory = Sanitized() ? 0 : static_cast<rlim_t>(limits.memoryBytes);

    const pid_t pid = fork();
    if (pid == 0) BecomeChild(pipeFds[1], err >= 0 ? err : pipeFds[1], argv, envp, memory);
    // While the parent held a write end of its own, read would never see the end of the pipe, even
    // after the child had gone.
    close(pipeFds[1]);
    if (err >= 0) close(err);
    if (pid < 0) {
        close(pipeFds[0]);
        outcome.detail = std::string("cannot start the replay: ") + std::strerror(errno);
        return outcome;
    }

    // Until the child names the run's length it has the start-up's allowance.
    auto deadline = start + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(JudgeLimits::kStartWallSeconds + JudgeLimits::kStartCpuSeconds));
    std::string output;
    bool lengthKnown = false, overTime = false;
    for (;;) {
        if (!lengthKnown) {
            const size_t newline = output.find('\n');
            if (newline != std::string::npos) {
                // Set whether or not the line parses: just the first line can move the deadline.
                // One without an unsigned frame count leaves the start-up allowance in force. The
                // new deadline also counts from start, so time spent starting up is part of it.
                lengthKnown = true;
                const auto first = nlohmann::json::parse(output.substr(0, newline), nullptr, false);
                if (first.is_object() && first.contains("frames") && first["frames"].is_number_unsigned())
                    deadline = start + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(limits.WallSeconds(first["frames"].get<uint64_t>())));
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            overTime = true;
            // The group kill fails if the child has not reached setpgid yet, so the child is also
            // killed by its own pid.
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        // Waits for the time left, but no more than a second: with 90000 ms left it waits 1000,
        // with 250 left it waits 250. A timeout or an interrupting signal goes back to the top,
        // where the deadline is checked again.
        const int n = poll(&p, 1, static_cast<int>(std::min<int64_t>(left, 1000)));
        if (n < 0 && errno != EINTR) break;
        if (n <= 0) continue;
        char buf[65536];
        const ssize_t got = read(pipeFds[0], buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // the child closed its side: it has ended
        if (output.size() + static_cast<size_t>(got) > kMaxOutputBytes) {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            break;
        }
        output.append(buf, static_cast<size_t>(got));
    }
    close(pipeFds[0]);
    int status = 0;
    // A signal can interrupt the wait, so it is repeated until the child is reaped; status is not
    // filled in before that.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    kill(-pid, SIGKILL);  // anything it left behind in its group
    outcome.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();

    if (overTime) {
        outcome.kind = ChildOutcome::Kind::OverTime;
        outcome.detail = "wall clock";
        return outcome;
    }
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        // SIGXCPU at the soft CPU limit, SIGKILL at the hard one.
        if (signal == SIGXCPU || signal == SIGKILL) {
            outcome.kind = ChildOutcome::Kind::OverTime;
            outcome.detail = "CPU";
        } else {
            outcome.detail = "signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
        }
        return outcome;
    }
    // The report is the last full line.
    const size_t end = output.rfind('\n');
    const size_t begin = end == std::string::npos || end == 0 ? std::string::npos : output.rfind('\n', end - 1);
    // Say the first line has 13 characters and the report 20: the newlines are at 13 and 34, so
    // end is 34, begin is 13, and the 20 characters from 14 are taken. With one line the text
    // starts at 0. Text after the last newline is ignored, and output without a newline gives an
    // empty string, which does not parse to an object.
    const std::string last = end == std::string::npos ? std::string() : output.substr(begin == std::string::npos ? 0 : begin + 1, end - (begin == std::string::npos ? 0 : begin + 1));
    auto report = nlohmann::json::parse(last, nullptr, false);
    if (report.is_object() && report.contains("outcome")) {
        outcome.kind = ChildOutcome::Kind::Reported;
        outcome.report = std::move(report);
        return outcome;
    }
    outcome.detail = "exit code " + std::to_string(WEXITSTATUS(status)) + " without a report";
    return outcome;
}

// The jumps count instructions to skip. A call other than socket skips three and lands on ALLOW.
// For socket the domain is loaded: AF_UNIX skips one, to ALLOW, while AF_INET falls through to the
// EACCES return. Adding or removing an instruction means recounting them.
bool CloseTheNetwork(std::string& why) {
#if defined(__x86_64__)
    constexpr uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
    why = "no seccomp filter for this processor";
    return false;
#endif
    // socket(domain, ...): AF_UNIX goes on, any other domain fails with EACCES; a foreign
    // system-call convention is killed.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_socket, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_UNIX, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EACCES & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    // The order matters: without privileges the kernel accepts a filter only from a process that
    // has already given up gaining new ones.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
        why = std::string("cannot set the seccomp filter: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// RLIMIT_CPU counts from the start of the process, so the time already used is added to the
// budget. With 1.3 seconds spent and 20 allowed, 21.3 rounds up to a soft limit of 22 and a hard
// one of 23. The second between them separates SIGXCPU from SIGKILL.
void LimitCpuTo(double seconds) {
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    const double spent = static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                         static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
    const auto soft = static_cast<rlim_t>(std::ceil(spent + seconds));
    const rlimit limit{soft, soft + 1};
    setrlimit(RLIMIT_CPU, &limit);
}

}  // namespace verifier
