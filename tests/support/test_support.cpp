#include "tests/support/test_support.h"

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

}  // namespace testing_support
