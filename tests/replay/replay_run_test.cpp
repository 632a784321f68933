// Whole runs of the real executable: a seed plays the same run every time, a recording plays
// its run again, and a crash leaves a black box that plays the run up to the crash.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "engine/core/scene_registry.h"
#include "engine/platform/data_folder.h"
#include "engine/render/screen.h"
#include "engine/replay/run_script.h"
#include "engine/ui/presentation.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/scene_test.h"
#include "tests/support/test_support.h"

using namespace engine;
using testing_support::GameProgram;
using testing_support::GameRun;
using testing_support::MakeTempDir;
using testing_support::RunGame;
using testing_support::WithoutWallTime;
namespace fs = std::filesystem;

namespace {

// The temporary stream closes at the end of its statement, so the file is complete before a game
// process reads it. Returning the path lets callers use the call inside a command line.
std::string Write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
    return path;
}

std::string Read(const std::string& path) {
    std::string text;
    EXPECT_TRUE(ReadFile(path, text)) << path;
    return text;
}

// A player's touches for the survival fight, as an input script: every four seconds a "V"
// drawn in the middle of the field and a tap on the cast control where the scene places it.
std::string SurvivalTouches(int casts) {
    testing_support::SceneWorld scene;
    auto& world = scene.world;
    world.LoadSceneNow("survival");
    world.Frames(1);
    const Vec2 cast = ScreenRectOf(*world.Find("CastButton")).center();
    std::string script = "# a V and a tap on CAST, again and again\n";
    auto at = [&](int frame, const std::string& what) { script += "frame " + std::to_string(frame) + " " + what + "\n"; };
    const std::string castAt = std::to_string(cast.x) + " " + std::to_string(cast.y);
    for (int i = 0; i < casts; ++i) {
        const int f = 120 + 240 * i;
        at(f, "touch begin 0 560 520");
        for (int k = 1; k <= 10; ++k) at(f + k, "touch move 0 " + std::to_string(560 + 10 * k) + " " + std::to_string(520 - 20 * k));
        for (int k = 1; k <= 10; ++k) at(f + 10 + k, "touch move 0 " + std::to_string(660 + 10 * k) + " " + std::to_string(320 + 20 * k));
        at(f + 21, "touch end 0 760 520");
        at(f + 24, "touch begin 1 " + castAt);
        at(f + 26, "touch end 1 " + castAt);
        at(f + 30, "mouse move 100 100");
    }
    return script;
}

// A folder that does not exist gives an empty list, since the error code keeps the iterator from
// throwing. The order of the paths is unspecified.
std::vector<std::string> ReportsIn(const std::string& folder, const std::string& extension) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == extension) out.push_back(entry.path().string());
    return out;
}

}  // namespace

TEST(ReplayRun, TheSameSeedPlaysTheSameRunInEveryFightScene) {
    // Every run of the game is a process of its own: they play side by side.
    auto play = [](std::string scene, int seed) {
        // A data folder for each run keeps the parallel processes from sharing files.
        const GameRun run = RunGame(GameProgram(), "--headless --autoplay --seconds 300 --scene " + scene + " --seed " +
                                                       std::to_string(seed) + " --data-dir " + MakeTempDir("seeded"));
        // A failed run becomes a null value, which the `is_object` check below catches. Wall time
        // is taken out because it differs between runs that played alike.
        return run.exitCode == 0 ? WithoutWallTime(run.exitLine) : nlohmann::json();
    };
    for (const char* scene : {"survival", "training", "ingamefight"}) {
        SCOPED_TRACE(scene);
        std::vector<std::future<nlohmann::json>> runs;
        // `std::launch::async` starts all four processes before the first `get` waits. Three share
        // a seed and must agree; the fourth shows that the comparison can tell runs apart.
        for (const int seed : {11, 11, 11, 12}) runs.push_back(std::async(std::launch::async, play, scene, seed));
        const nlohmann::json first = runs[0].get();
        ASSERT_TRUE(first.is_object()) << first;
        // 300 seconds at 60 frames a second.
        EXPECT_EQ(first.value("frames", 0), 18000);
        EXPECT_GT(first.value("casts", 0), 50) << "the bot played";
        EXPECT_EQ(runs[1].get(), first);
        EXPECT_EQ(runs[2].get(), first);
        EXPECT_NE(runs[3].get().value("state", ""), first.value("state", "")) << "another seed, another run";
    }
}

TEST(ReplayRun, ARecordedRunWithScriptedTouchesPlaysAgainToTheSameExitLine) {
    const std::string dir = MakeTempDir("record");
    const std::string touches = Write(dir + "/touches.txt", SurvivalTouches(12));
    const std::string recording = dir + "/run.txt";
    // No seed: the run takes its seeds from the clock, and the recording keeps them.
    const GameRun played = RunGame(GameProgram(), "--headless --scene survival --seconds 60 --input " + touches + " --record " +
                                   recording + " --data-dir " + MakeTempDir("record-data"));
    ASSERT_EQ(played.exitCode, 0);
    ASSERT_TRUE(played.exitLine.is_object()) << played.exitLine;
    const std::string text = Read(recording);
    // The leading newline ties the match to the start of a line. Frame 144 is the first cast's
    // tap, 120 + 24.
    EXPECT_NE(text.find("\nframe 144 touch begin 1 "), std::string::npos) << "the taps are kept at their frames";
    EXPECT_NE(text.find(" clock "), std::string::npos) << "the clock seeds are kept";
    EXPECT_NE(text.find("\nframes 3600\n"), std::string::npos);

    // No scene, length or seed is given here, so all three must come from the recording.
    const GameRun replayed = RunGame(GameProgram(), "--headless --input " + recording + " --data-dir " + MakeTempDir("replay-data"));
    ASSERT_EQ(replayed.exitCode, 0);
    EXPECT_FALSE(replayed.exitLine.contains("replay_diverged_at")) << replayed.exitLine;
    // Equal exit lines cover the final state as well as the counts, with only the wall time left
    // out.
    EXPECT_EQ(WithoutWallTime(replayed.exitLine), WithoutWallTime(played.exitLine));

    // Without the recording's clock seeds the same touches make another run.
    const GameRun fresh = RunGame(GameProgram(), "--headless --scene survival --seconds 60 --input " + touches + " --data-dir " +
                                  MakeTempDir("fresh-data"));
    // The touches are the same in both runs, so a different end state shows that the clock seeds
    // matter and that the replay above did not match by chance.
    EXPECT_NE(fresh.exitLine.value("state", ""), played.exitLine.value("state", ""));
}

TEST(ReplayRun, AWindowedRunRecordedOnScreenPlaysAgainHeadless) {
    const std::string dir = MakeTempDir("windowed");
    const std::string touches = Write(dir + "/touches.txt", SurvivalTouches(3));
    const std::string recording = dir + "/run.txt";
    // The window is closed once the run has played its first cast (frame 240), however long
    // that takes on this machine: a window of a few real seconds held only a handful of frames on
    // a loaded one, and only one under the sanitizers.
    const auto playedFrames = [&recording] {
        std::string text;
        ReadFile(recording, text);
        const size_t line = text.rfind("\nframe ");
        return line == std::string::npos ? 0L : std::strtol(text.c_str() + line + 7, nullptr, 10);
    };
    // Other programs may be starting X servers at the same moment; a lost race is retried.
    GameRun played;
    bool displayed = false;
    for (int attempt = 0; attempt < 3 && !played.exitLine.is_object(); ++attempt) {
        testing_support::VirtualDisplay xvfb;
        if (xvfb.display().empty()) continue;
        displayed = true;
        played = testing_support::RunGameUntil(
            GameProgram(), "--scene survival --seconds 0 --seed 5 --input " + touches + " --record " + recording +
                               " --data-dir " + MakeTempDir("windowed-data"),
            "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy DISPLAY=" + xvfb.display(), [&] { return playedFrames() >= 240; });
    }
    if (!displayed) GTEST_SKIP() << "Xvfb is not available";
    ASSERT_TRUE(played.exitLine.is_object()) << "the windowed run did not end normally";
    ASSERT_TRUE(played.exitLine.contains("renderer")) << played.exitLine;
    // The window's frames are whole 1/60 s frames, however the real time went.
    const int frames = played.exitLine.value("frames", 0);
    EXPECT_GE(frames, 240);
    EXPECT_NEAR(played.exitLine.value("game_seconds", 0.0), frames / 60.0, 1e-3);

    const GameRun replayed = RunGame(GameProgram(), "--headless --input " + recording + " --data-dir " + MakeTempDir("windowed-replay"));
    ASSERT_EQ(replayed.exitCode, 0);
    nlohmann::json onScreen = WithoutWallTime(played.exitLine);
    onScreen.erase("renderer");
    EXPECT_EQ(WithoutWallTime(replayed.exitLine), onScreen);
}

TEST(ReplayRun, ACrashLeavesABlackBoxThatPlaysTheRunUpToTheCrash) {
    const std::string dir = MakeTempDir("crash");
    const std::string data = dir + "/data";
    // The ten casts run past the crash: the eighth is over by frame 1830 and the ninth would start
    // at 2040.
    const std::string touches = Write(dir + "/touches.txt", SurvivalTouches(10));
    const GameRun crashed = RunGame(GameProgram("arcwyn_crashing"),
                                    "--headless --scene survival --seconds 60 --input " + touches + " --data-dir " + data,
                                    "ARCWYN_CRASH_AT_FRAME=2000");
    // A process killed by a signal has not exited, and one that ends itself with an error has a
    // nonzero code. Either counts as a crash.
    EXPECT_FALSE(crashed.exited && crashed.exitCode == 0) << "the run did not crash";
    EXPECT_FALSE(crashed.exitLine.is_object()) << "a crashed run prints no exit line";

    const auto boxes = ReportsIn(data + "/reports", ".txt");
    ASSERT_EQ(boxes.size(), 1u);
    // The name tells a crash's box from one the player asked for, which starts with "report-".
    EXPECT_EQ(fs::path(boxes[0]).filename().string().rfind("crash-", 0), 0u);
    const std::string log = Read(fs::path(boxes[0]).replace_extension(".log").string());
    EXPECT_NE(log.find("the game ended abnormally (signal"), std::string::npos) << log;

    RunScript box;
    std::string error;
    ASSERT_TRUE(ParseRunScript(Read(boxes[0]), box, error)) << error;
    EXPECT_EQ(box.frames, 2000u);
    EXPECT_EQ(box.scene, "survival");
    // 2000 / 60 is 33 whole seconds, so the bound asks for about one state check per second of
    // play right up to the crash.
    EXPECT_GE(box.checks.size(), 33u);

    // The replay uses the ordinary program without the crash variable, so it reaches the end of
    // the box at frame 2000 and exits normally.
    const GameRun replayed = RunGame(GameProgram(), "--headless --input " + boxes[0] + " --data-dir " + MakeTempDir("crash-replay"));
    ASSERT_EQ(replayed.exitCode, 0);
    EXPECT_EQ(replayed.exitLine.value("frames", 0), 2000);
    EXPECT_FALSE(replayed.exitLine.contains("replay_diverged_at")) << replayed.exitLine;
}

TEST(ReplayRun, ReplayCheckPassesARecordingAndCatchesOneThatWentItsOwnWay) {
    const std::string dir = MakeTempDir("replay-check");
    const std::string touches = Write(dir + "/touches.txt", SurvivalTouches(3));
    const std::string recording = dir + "/run.txt";
    ASSERT_EQ(RunGame(GameProgram(), "--headless --scene survival --seconds 20 --input " + touches + " --record " +
                                         recording + " --data-dir " + MakeTempDir("replay-check-data"))
                  .exitCode,
              0);
    // Gives the script's exit code: 0 for a replay that matched, 1 for one that diverged, 2 for a
    // recording that is not there. A script that did not exit by itself gives -1, which none of
    // the expectations accept.
    auto check = [&](const std::string& file) {
        const std::string command = std::string(ARCWYN_SOURCE_DIR) + "/tools/replay_check.sh " + file + " --program " +
                                    GameProgram() + " >/dev/null 2>&1";
        // `std::system` returns a wait status, not the exit code, so it has to be unpacked.
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(check(recording), 0);

    // A recording whose state checks the game no longer meets.
    std::string text = Read(recording);
    const size_t at = text.find(" check ");
    ASSERT_NE(at, std::string::npos);
    // " check " is 7 characters long, so `at + 7` is the digest's first digit. Choosing between 0
    // and 1 changes it whatever it was and keeps it a hex digit: the line still parses, and only
    // the comparison can fail.
    text[at + 7] = text[at + 7] == '0' ? '1' : '0';
    EXPECT_EQ(check(Write(dir + "/tampered.txt", text)), 1);
    EXPECT_EQ(check(dir + "/missing.txt"), 2);
}
