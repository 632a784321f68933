#include "tests/support/test_support.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"

namespace testing_support {

namespace {
// Every folder a test program made, removed when the program ends (by the process that made it,
// never by a forked child), unless ARCWYN_KEEP_TEST_DIRS is set for a look afterwards.
class MadeFolders {
public:
    // Tests make folders from several threads at once (servers started together).
    void Add(const std::string& path) {
        std::lock_guard lock(mutex_);
        paths_.push_back(path);
    }
    ~MadeFolders() {
        if (::getpid() != owner_ || std::getenv("ARCWYN_KEEP_TEST_DIRS")) return;
        std::error_code ignored;
        for (const std::string& path : paths_) std::filesystem::remove_all(path, ignored);
    }

private:
    pid_t owner_ = ::getpid();
    std::mutex mutex_;
    std::vector<std::string> paths_;
};

MadeFolders& Made() {
    static MadeFolders made;
    return made;
}
}  // namespace

std::string MakeTempDir(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("arcwyn-" + tag + "-XXXXXX")).string();
    char* made = ::mkdtemp(pattern.data());
    if (!made) return std::string();
    Made().Add(made);
    return made;
}

FreshProcess::FreshProcess() {
    if (!engine::World::Current()) engine::ResetProcessState();
}

TestWorld::TestWorld() : dataDir(MakeTempDir("test")) {
    engine::SetLogToStderr(false);
    engine::SetDataFolder(dataDir);
    engine::Prefs::Reload();
}

void TestWorld::Run(float seconds, float frameSeconds) {
    const int n = static_cast<int>(seconds / frameSeconds + 0.5f);
    Frames(n, frameSeconds);
}

void TestWorld::Frames(int n, float frameSeconds) {
    for (int i = 0; i < n; ++i) Step(frameSeconds);
}

VirtualDisplay::VirtualDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        if (!std::freopen("/dev/null", "w", stderr)) _exit(127);  // a lost race for a display number is retried quietly
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(fds[1]);
    char buf[16] = {};
    const ssize_t n = pid_ > 0 ? ::read(fds[0], buf, sizeof buf - 1) : -1;
    ::close(fds[0]);
    if (n > 0) display_ = ":" + std::string(buf, buf + n - (buf[n - 1] == '\n' ? 1 : 0));
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

GameRun RunGame(const std::string& program, const std::string& arguments, const std::string& environment) {
    const std::string command = environment + " " + program + " " + arguments + " 2>/dev/null";
    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string output;
    char buffer[4096];
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = ::pclose(pipe);
    // The shell reports a command killed by a signal as 128 + the signal.
    run.exited = WIFEXITED(status) && WEXITSTATUS(status) < 128;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const size_t end = output.find_last_not_of('\n');
    const size_t start = end == std::string::npos ? end : output.rfind('\n', end);
    const std::string last = end == std::string::npos ? "" : output.substr(start == std::string::npos ? 0 : start + 1, end - start);
    run.exitLine = nlohmann::json::parse(last, nullptr, /*allow_exceptions=*/false);
    return run;
}

nlohmann::json WithoutWallTime(nlohmann::json exitLine) {
    if (exitLine.is_object()) exitLine.erase("wall_seconds");
    return exitLine;
}

std::string RecordingFromLoad(const std::string& recording, const std::string& scene) {
    std::istringstream in(recording);
    std::string head, kept;
    bool started = false, fromLoad = false;
    for (std::string line; std::getline(in, line);) {
        started = started || line.rfind("scene ", 0) == 0 || line.find(" load ") != std::string::npos;
        fromLoad = fromLoad || line.find(" load " + scene + " ") != std::string::npos;
        if (fromLoad) kept += line + "\n";
        else if (!started) head += line + "\n";
    }
    return fromLoad ? head + kept : std::string();
}

}  // namespace testing_support
