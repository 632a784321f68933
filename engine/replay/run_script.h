#pragma once
// The --input format: scripted input for a run, and the format recordings are written in, so
// that a recording given to --input plays its run again. One item per line; '#' starts a
// comment (except inside a quoted text).
//
// Input events, at a frame (the value of Time::frameCount() in that frame) or a moment of
// unscaled time:
//   frame N | time S   then   touch begin|move|end FINGER X Y  |  touch cancel FINGER
//                            mouse down|up BUTTON X Y  |  mouse move X Y  |  mouse wheel STEPS
//                            key down|up NAME  |  text WORDS...  |  text "QUOTED"
// X and Y are pixels from the bottom-left corner. A quoted text may hold \" \\ \n \t \b and
// \xHH escapes.
//
// What else a recording holds, so that the run plays the same again:
//   seed N                the run's seed (--seed, or the entropy an unseeded run took)
//   version HASH          the game's version (GameVersion()): a run is judged only by its game
//   scene NAME            the scene the run started in
//   file NAME VALUE       a file of the data folder as the scene found it at its start (the
//                         preferences, learned drawings; %-escaped), so that a replay in another
//                         data folder plays the same (LayOutRunFiles, run_files.h)
//   frames N              the run's length: its last frame
//   frame N screen W H DPI    the screen size the frame starts with; after a scene line or a
//                         load line, the size the scene was built for
//   frame N app pause|resume  the application was sent to the background / brought back
//   frame N app blur|focus    the player looked away from the game (the window lost the focus,
//                             the phone turned upright) / back
//   frame N clock SEED    a fresh generator took this clock seed (runs without --seed)
//   frame N date DATE     the game read today's date, YYYY-MM-DD (engine/core/wall_clock.h)
//   frame N check DIGEST  the state digest at the end of the frame
//   frame N load NAME TIME FIXED UNSCALED DELTA UNSCALED_DELTA RANDOM... NEXT_ID [KEY=VALUE...]
//                         the scene NAME was loaded in frame N, with the clock, generators, next
//                         instance id and carried state (values %-escaped) as they stood; a recording whose first start is such a line (a black
//                         box that kept only its last scenes) begins there; a later one is the
//                         frame the run loaded that scene at, which its replay waits for.
// The recorder writes seed, version and file lines after every start (the first scene or a
// load), so that a recording kept from any start line on holds them; a parser keeps those of the
// first start.
#include <cstdint>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/input/input_event.h"
#include "engine/input/scripted_input.h"
#include "engine/replay/carried_state.h"

namespace engine {

struct TimeState;

// The world's clock, the generators, the next instance id and the state carried across loads
// (carried_state.h) as a scene load found them.
struct RunAnchor {
    uint64_t frame = 0;
    double time = 0, fixedTime = 0, unscaledTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    Random::State random;
    int32_t nextInstanceId = 1;
    CarriedState::Values carried;
    bool operator==(const RunAnchor&) const = default;
};

// How much a script may hold: a recording from anyone is bounded in every dimension, so that
// reading and playing it costs time and memory in proportion to its size and length.
struct RunScriptLimits {
    size_t maxBytes = SIZE_MAX;           // the whole text
    size_t maxLineBytes = size_t{1} << 20;  // one line (a learned drawing's file is the longest)
    uint64_t maxFrame = uint64_t{1} << 40;  // frame numbers and the length
    size_t maxEventsPerFrame = 100000;    // input events at one frame
    int maxFingerId = 31;                 // touch fingers are numbered from 0, the lowest free first
    size_t maxFiles = 256;
    bool frameOrder = false;  // lines must keep frame order and name frames only (no 'time S')

    // What a recording sent by anyone may hold (the verifier's parse).
    static RunScriptLimits Recording();
};

struct RunScript {
    struct ScreenSize {
        uint64_t frame;
        int width, height;
        float dpi;
    };
    struct AppPause {
        uint64_t frame;
        bool paused;
    };
    struct AppFocus {
        uint64_t frame;
        bool focused;
    };
    struct Check {
        uint64_t frame;
        std::string digest;
    };
    struct SceneLoad {
        uint64_t frame;
        std::string scene;
    };

    ScriptedInput input;
    std::optional<uint64_t> seed;
    std::string version;             // empty: the script names none
    std::string scene;               // empty: the script names none
    std::vector<std::pair<std::string, std::string>> files;  // name, content
    std::optional<RunAnchor> anchor; // set when the recording begins at a scene load
    std::optional<uint64_t> frames;
    std::deque<uint64_t> clockSeeds;
    std::deque<std::string> dates;
    std::vector<ScreenSize> screens;
    std::vector<AppPause> pauses;
    std::vector<AppFocus> focuses;
    std::vector<Check> checks;
    std::vector<SceneLoad> loads;  // after the start, in order
};

// False with `error` ("line 3: ...") on the first bad line or limit passed; `into` is left as
// it was then.
bool ParseRunScript(const std::string& text, RunScript& into, std::string& error, const RunScriptLimits& limits = {});

// The lines of a recording, without the newline.
namespace RunLine {
std::string Seed(uint64_t seed);
std::string Version(const std::string& hash);
std::string Scene(const std::string& name);
std::string File(const std::string& name, const std::string& content);
std::string Frames(uint64_t frames);
std::string Event(uint64_t frame, const InputEvent& event);
std::string Screen(uint64_t frame, int width, int height, float dpi);
std::string AppPause(uint64_t frame, bool paused);
std::string AppFocus(uint64_t frame, bool focused);
std::string Clock(uint64_t frame, uint64_t seed);
std::string Date(uint64_t frame, const std::string& date);
std::string Check(uint64_t frame, const std::string& digest);
std::string Load(const std::string& scene, const RunAnchor& anchor);
}  // namespace RunLine

// The game's version, which recordings carry (set once at start by the game; empty: none).
void SetGameVersion(std::string hash);
const std::string& GameVersion();

RunAnchor AnchorOf(const TimeState& time);
void ApplyAnchor(const RunAnchor& anchor, TimeState& time);

}  // namespace engine
