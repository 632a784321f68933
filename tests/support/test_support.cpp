#include "tests/support/test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"

namespace testing_support {

namespace {
namespace fs = std::filesystem;

constexpr const char* kRootPrefix = "arcwyn-tests-";
constexpr const char* kOwnerLock = ".owner";
// Names the folder of the program's run to what it starts: a death test's child (gtest runs
// it as a new process of the same program) makes its folders there too.
constexpr const char* kRootVariable = "ARCWYN_TEST_FOLDERS";

// Folders of earlier runs whose program is gone (killed, or crashed, before it could remove
// them): no process holds their owner lock. A minute's grace leaves alone a folder whose
// program is between making it and locking it.
void RemoveAbandonedRoots() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kRootPrefix, 0) != 0 || !entry.is_directory(ec)) continue;
        const auto age = fs::file_time_type::clock::now() - fs::last_write_time(entry.path(), ec);
        if (ec || age < std::chrono::minutes(1)) continue;
        const int fd = ::open((entry.path() / kOwnerLock).c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) continue;  // kept for a look (ARCWYN_KEEP_TEST_DIRS), or not one of ours
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) fs::remove_all(entry.path(), ec);
        ::close(fd);
    }
}

// Every folder a test program makes lies in one folder of its run, /tmp/arcwyn-tests-XXXXXX,
// which the process that made it removes when the program ends, unless ARCWYN_KEEP_TEST_DIRS
// is set for a look afterwards. What the program's children make there (a forked maker of
// runs that leaves with _exit, a death test's child that dies) goes with it. While the program
// runs it holds the folder's owner lock; a later program removes the folder of one killed
// before it could.
class MadeFolders {
public:
    std::string Root() {
        std::lock_guard lock(mutex_);
        if (!root_.empty()) return root_;
        if (const char* inherited = std::getenv(kRootVariable); inherited && fs::is_directory(inherited)) {
            root_ = inherited;
            return root_;
        }
        RemoveAbandonedRoots();
        std::string pattern = (fs::temp_directory_path() / (std::string(kRootPrefix) + "XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) return std::string();
        // Servers the tests start as other users (PostgreSQL, nginx's workers) reach their folders.
        ::chmod(pattern.c_str(), 0711);
        lockFd_ = ::open((pattern + "/" + kOwnerLock).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lockFd_ >= 0) ::flock(lockFd_, LOCK_EX);
        owner_ = ::getpid();
        root_ = pattern;
        ::setenv(kRootVariable, root_.c_str(), 1);
        return root_;
    }
    ~MadeFolders() {
        if (owner_ != ::getpid()) return;  // a forked child's copy, or a folder another process made
        std::error_code ignored;
        if (std::getenv("ARCWYN_KEEP_TEST_DIRS")) fs::remove(fs::path(root_) / kOwnerLock, ignored);
        else fs::remove_all(root_, ignored);
    }

private:
    std::mutex mutex_;  // tests make folders from several threads at once (servers started together)
    std::string root_;
    pid_t owner_ = -1;
    int lockFd_ = -1;
};

MadeFolders& Made() {
    // Made on the first call, which C++ guards against concurrent threads; its owner is the
    // process that makes that call.
    static MadeFolders made;
    return made;
}
}  // namespace

std::string MakeTempDir(const std::string& tag) {
    const std::string root = Made().Root();
    if (root.empty()) return std::string();
    std::string pattern = root + "/" + tag + "-XXXXXX";
    char* made = ::mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

FreshProcess::FreshProcess() {
    if (!engine::World::Current()) engine::ResetProcessState();
}

TestWorld::TestWorld() : dataDir(MakeTempDir("test")) {
    engine::SetLogToStderr(false);
    engine::SetDataFolder(dataDir);
    // Reloaded after the folder is set, so that preferences from an earlier test's folder do not
    // carry over.
    engine::Prefs::Reload();
}

void TestWorld::Run(float seconds, float frameSeconds) {
    // Adding 0.5 rounds to the nearest frame: a quotient of 59.99999 gives 60 frames, where plain
    // truncation would give 59.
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
        // Xvfb writes its display number and a newline to this descriptor, which stays open across
        // exec.
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(fds[1]);
    char buf[16] = {};
    // Blocks until Xvfb reports. The parent has closed its own write end, so a child that dies
    // first ends the read with 0 and display_ stays empty.
    const ssize_t n = pid_ > 0 ? ::read(fds[0], buf, sizeof buf - 1) : -1;
    ::close(fds[0]);
    // Drops the final newline: "99\n" becomes ":99".
    if (n > 0) display_ = ":" + std::string(buf, buf + n - (buf[n - 1] == '\n' ? 1 : 0));
}

VirtualDisplay::~VirtualDisplay() {
    // Without a child pid_ is -1, and kill(-1) would signal every process the user may signal.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

namespace {
// The exit line of a game's output: its last line, when that is JSON.
nlohmann::json LastLineOf(const std::string& output) {
    const size_t end = output.find_last_not_of('\n');
    const size_t start = end == std::string::npos ? end : output.rfind('\n', end);
    const std::string last = end == std::string::npos ? "" : output.substr(start == std::string::npos ? 0 : start + 1, end - start);
    return nlohmann::json::parse(last, nullptr, /*allow_exceptions=*/false);
}
}  // namespace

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
    run.exitLine = LastLineOf(output);
    return run;
}

GameRun RunGameUntil(const std::string& program, const std::string& arguments, const std::string& environment,
                     const std::function<bool()>& done, std::chrono::seconds atMost) {
    GameRun run;
    const std::string folder = MakeTempDir("game-run");
    if (folder.empty()) return run;
    const std::string outputPath = folder + "/output.txt";
    // The shell becomes the game (exec), so that the signal reaches the game itself.
    const std::string command = "exec env " + environment + " " + program + " " + arguments + " >" + outputPath + " 2>/dev/null";
    const pid_t pid = ::fork();
    if (pid < 0) return run;
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + atMost;
    bool told = false;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        if (!told && done()) {
            ::kill(pid, SIGTERM);
            told = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.exited = WIFEXITED(status);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::string output;
    engine::ReadFile(outputPath, output);
    run.exitLine = LastLineOf(output);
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
