/*
 * Starts the leaderboard executable as a child process and follows it through its output file and
 * its exit status. A ServerProcess is ready once the "serving" line has appeared in that file,
 * which is also where the port comes from. A pid_ above 0 means a child that has not been
 * collected yet, and each method that collects it resets pid_, so no signal goes to a number the
 * system may have reused.
 */
#include "tests/server/server_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/support/test_support.h"

namespace server_testing {

namespace {

// A file that does not exist yet reads as empty, so polling may begin before the child has created
// it.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

pid_t SpawnProgram(const std::string& binary, const std::vector<std::string>& args, const std::string& outputPath) {
    // Everything is prepared before fork: the child only redirects and executes.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    dup2(out, 2);
    execv(binary.c_str(), argv.data());
    // Reached only if execv failed. _exit skips the exit handlers and buffered output copied from
    // the test process.
    _exit(127);
}

int WaitForExit(pid_t pid, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // A child ended by SIGKILL (9) gives 137.
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

std::string ServerBinary() {
    // Another build may be measured with the same tests (the figures of bench/leaderboard_attack.sh).
    if (const char* other = std::getenv("ARCWYN_LEADERBOARD_BIN"); other && *other) return other;
    return std::string(ARCWYN_BINARY_DIR) + "/server/arcwyn-leaderboard";
}

ServerProcess::ServerProcess(std::vector<std::string> args) {
    outputPath_ = testing_support::MakeTempDir("server-out") + "/output.txt";
    bool hasListen = false;
    for (const auto& a : args) hasListen = hasListen || a.rfind("--listen", 0) == 0;
    // Port 0 lets the system pick a free port, so tests can run side by side.
    if (!hasListen) args.insert(args.begin(), {"--listen", "127.0.0.1:0"});
    pid_ = SpawnProgram(ServerBinary(), args, outputPath_);
    const std::regex serving(R"(serving (https?)://([^/]+):(\d+)/)");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < until) {
        std::smatch m;
        const std::string out = ReadAll(outputPath_);
        if (std::regex_search(out, m, serving)) {
            port_ = std::stoi(m[3]);
            origin_ = m[1].str() + "://" + m[2].str() + ":" + m[3].str();
            return;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child has ended and been collected, and port_ stays 0, so started() is false.
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) Stop();
}

std::string ServerProcess::Output() const { return ReadAll(outputPath_); }

void ServerProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    WaitForExit(pid_, std::chrono::seconds(10));
    pid_ = -1;
}

void ServerProcess::Terminate() {
    if (pid_ > 0) kill(pid_, SIGTERM);
}

int ServerProcess::Wait(int timeoutMs) {
    if (pid_ <= 0) return -1;
    const int code = WaitForExit(pid_, std::chrono::milliseconds(timeoutMs));
    // After a timeout pid_ is kept, so the caller can wait again or stop the server.
    if (code >= 0) pid_ = -1;
    return code;
}

int ServerProcess::Stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int code = WaitForExit(pid_, std::chrono::seconds(10));
    if (code < 0) {
        kill(pid_, SIGKILL);
        code = WaitForExit(pid_, std::chrono::seconds(10));
    }
    pid_ = -1;
    return code;
}

int RunServerToExit(const std::vector<std::string>& args, std::string& output, int timeoutSeconds) {
    const std::string path = testing_support::MakeTempDir("server-run") + "/output.txt";
    const pid_t pid = SpawnProgram(ServerBinary(), args, path);
    int code = WaitForExit(pid, std::chrono::seconds(timeoutSeconds));
    if (code < 0) {
        kill(pid, SIGKILL);
        WaitForExit(pid, std::chrono::seconds(5));
    }
    output = ReadAll(path);
    // Still -1 if the server had to be killed, which tells a hang from an exit code.
    return code;
}

}  // namespace server_testing
