#include "tests/support/test_support.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"

namespace testing_support {

std::string MakeTempDir(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("arcwyn-" + tag + "-XXXXXX")).string();
    char* made = ::mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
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

}  // namespace testing_support
