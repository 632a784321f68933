#pragma once
// Small helpers for engine tests: a world with a fresh temporary data folder and the process's
// state as a fresh process has it, stepped in fixed frames.
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <string>

#include "engine/core/world.h"

namespace testing_support {

// A new empty folder "<tag>-XXXXXX" in the test program's folder under the temporary folder
// (/tmp/arcwyn-tests-XXXXXX), which is removed with everything in it when the program ends,
// with what its children (forked, or a death test's) made there (ARCWYN_KEEP_TEST_DIRS=1 keeps
// it for a look). Empty when no folder could be made.
std::string MakeTempDir(const std::string& tag);

// Puts every piece of process-wide state back as a fresh process has it (engine/core/
// process_state.h), when no world is current: the first world of a test starts from nothing
// another test left behind, and a second world of the same test keeps what the test set.
struct FreshProcess {
    FreshProcess();
};

class TestWorld : private FreshProcess, public engine::World {
public:
    TestWorld();
    // Steps frames of `frameSeconds` until `seconds` of unscaled time have passed.
    void Run(float seconds, float frameSeconds = 1.0f / 60.0f);
    void Frames(int n, float frameSeconds = 1.0f / 60.0f);
    std::string dataDir;
};

// Starts Xvfb (1280×720) on a free display, which it reports through a pipe, and stops it at
// the end. display() is empty when Xvfb could not start.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& display() const { return display_; }

private:
    int pid_ = -1;
    std::string display_;
};

// A run of `program` (GameProgram()) with `arguments` and, before the command, `environment`
// ("NAME=value ..."); its stderr is dropped.
struct GameRun {
    bool exited = false;  // it ended by itself (with any exit code), not by a signal
    int exitCode = -1;
    nlohmann::json exitLine;  // its last line, when that is JSON
};
GameRun RunGame(const std::string& program, const std::string& arguments, const std::string& environment = "");
// The same for a run that goes on until it is told to end (a window with --seconds 0): once
// `done()` holds (asked every 20 ms while the game runs) the game gets SIGTERM, which closes its
// window as a player would, and it ends as it does then. `atMost` only bounds a game that hangs:
// then it is killed and the run has not `exited`.
GameRun RunGameUntil(const std::string& program, const std::string& arguments, const std::string& environment,
                     const std::function<bool()>& done, std::chrono::seconds atMost = std::chrono::minutes(5));
#ifdef ARCWYN_BINARY_DIR
// The real executable of this build (or its crashing test build, "arcwyn_crashing").
inline std::string GameProgram(const std::string& name = "arcwyn") { return std::string(ARCWYN_BINARY_DIR) + "/app/" + name; }
#endif
// A recording cut to begin at the load of `scene`, as a black box that kept only its last scenes
// has it and as the game keeps a fight it sends: its head (the lines before its first start:
// the header, the seed) and everything from that load on; empty when it never loads `scene`.
std::string RecordingFromLoad(const std::string& recording, const std::string& scene);
// An exit line without what differs between two runs of the same game: the wall time.
nlohmann::json WithoutWallTime(nlohmann::json exitLine);

}  // namespace testing_support
