#pragma once
// Runs the real arcwyn-leaderboard executable for a test: started on a free loopback port,
// waited for until it serves, stopped (or killed) at the end.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace server_testing {

std::string ServerBinary();

// Starts `binary` with `args`, its standard output and error going to `outputPath`.
pid_t SpawnProgram(const std::string& binary, const std::vector<std::string>& args, const std::string& outputPath);
// Waits up to `timeout` for the child to end: its exit code, 128 + the signal that ended it, or
// -1 when it has not ended.
int WaitForExit(pid_t pid, std::chrono::milliseconds timeout);

class ServerProcess {
public:
    // Starts the server with `args` (plus --listen 127.0.0.1:0 unless given) and waits until it
    // prints its address. Check started() before use.
    explicit ServerProcess(std::vector<std::string> args);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool started() const { return port_ > 0; }
    int port() const { return port_; }
    // "http://127.0.0.1:PORT" (or https when serving TLS).
    const std::string& origin() const { return origin_; }
    // Everything the server wrote to stdout and stderr so far.
    std::string Output() const;
    pid_t pid() const { return pid_; }
    // SIGKILL, as a crash would.
    void Kill();
    // SIGTERM without waiting; then Wait for the exit code (-1 if it has not ended in time).
    void Terminate();
    int Wait(int timeoutMs);
    // SIGTERM and wait; returns the exit code.
    int Stop();

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string origin_;
    std::string outputPath_;
};

// Runs the server to its end (for commands that must fail at once); returns the exit code and
// fills `output`.
int RunServerToExit(const std::vector<std::string>& args, std::string& output, int timeoutSeconds = 20);

}  // namespace server_testing
