// The fight's recording that travels with its score: kept whole from the fight's scene load,
// let go at the next scene, bounded by its cap, and closed at the frame it is asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_registry.h"
#include "engine/input/input.h"
#include "engine/platform/prefs.h"
#include "engine/render/screen.h"
#include "engine/replay/run_recorder.h"
#include "engine/replay/run_script.h"
#include "engine/ui/presentation.h"
#include "services/runs/fight_recording.h"
#include "tests/support/test_support.h"

using namespace engine;
using Runs::FightRecording;

namespace {

// Fixes the screen, the density and the random seed before each test, so recordings can be
// compared with known values. `presentation` is built on `world` and must stay declared after it.
// A test adds its sink before it loads the fight, so that the recording sees the load.
struct RecordedWorld : ::testing::Test {
    testing_support::TestWorld world;
    Presentation presentation{world};
    LogCapture log;
    void SetUp() override {
        Screen::SetSize(1600, 720);
        Screen::SetDpi(400);
        RegisterAllScenes(world);
        Random::Seed(41);
    }
    // The input script is static and outlives the fixture; without the reset, leftover touches
    // could reach the next test.
    void TearDown() override { Input::Reset(); }
    // A finger drawing across the field for `frames` frames.
    void Draw(int frames) {
        // Each event is scripted for the coming frame, so it must be queued before that frame is
        // run. The touch and the lift take a frame each, so Draw(20) runs 22 frames.
        Input::Script().NextFrame().TouchBegin(0, {500, 400});
        world.Frames(1);
        for (int i = 0; i < frames; ++i) {
            Input::Script().NextFrame().TouchMove(0, {500.0f + static_cast<float>(i), 400.0f});
            world.Frames(1);
        }
        Input::Script().NextFrame().TouchEnd(0, {500.0f + static_cast<float>(frames), 400.0f});
        world.Frames(1);
    }
    static RunScript Parsed(const std::string& text) {
        RunScript script;
        std::string error;
        // A function that returns a value cannot use ASSERT, so a parse error fails the test here
        // but the script is still returned.
        EXPECT_TRUE(ParseRunScript(text, script, error)) << error;
        return script;
    }
};

TEST_F(RecordedWorld, TheFightIsKeptFromItsLoadWithTheStateAReplayNeedsAndGoesAtTheNextScene) {
    RunRecorder recorder(world);
    FightRecording fight;
    recorder.AddSink(&fight);
    ASSERT_EQ(FightRecording::Current(), &fight);
    // Set before the fight loads, so that it belongs to the settings the recording has to carry.
    Prefs::SetInt("matching", 2);
    world.LoadSceneNow("Menu");
    world.Frames(30);
    EXPECT_FALSE(fight.kept()) << "the menu is no fight";

    world.LoadSceneNow("survival");
    // Read before another frame runs, so this is the frame of the load itself.
    const uint64_t loadedAt = world.time().frameCount;
    EXPECT_TRUE(fight.kept());
    EXPECT_EQ(fight.generation(), world.sceneGeneration());
    world.Frames(100);
    Draw(20);
    const uint64_t last = world.time().frameCount;
    const auto text = fight.Snapshot(last);
    ASSERT_TRUE(text);
    const RunScript script = Parsed(*text);
    ASSERT_TRUE(script.anchor) << "a fight's recording begins at its scene load";
    EXPECT_EQ(script.scene, "survival");
    EXPECT_EQ(script.anchor->frame, loadedAt);
    // The end is a frame number of the whole run, not a length counted from the load.
    EXPECT_EQ(script.frames, last);
    EXPECT_EQ(script.seed, Random::runSeed());
    ASSERT_FALSE(script.screens.empty());
    EXPECT_EQ(script.screens.front().frame, loadedAt) << "the screen the scene was built for";
    EXPECT_EQ(script.screens.front().width, 1600);
    EXPECT_EQ(script.screens.front().dpi, 400.0f);
    EXPECT_GE(script.checks.size(), 2u);
    // The 22 events of Draw(20): one touch, 20 moves and one lift.
    EXPECT_GE(script.input.pending(), 22u);
    bool settingsCarried = false;
    for (const auto& [name, content] : script.files)
        if (name == "prefs.json") settingsCarried = content.find("\"matching\": 2") != std::string::npos;
    EXPECT_TRUE(settingsCarried) << "the recording carries the player's settings";

    world.LoadSceneNow("Menu");
    EXPECT_FALSE(fight.kept());
    EXPECT_FALSE(fight.Snapshot(world.time().frameCount));
    EXPECT_EQ(fight.bytes(), 0u) << "what the fight held is let go";
}

TEST_F(RecordedWorld, ARunThatStartsInTheFightStillRecordsItFromALoadLine) {
    RunRecorder recorder(world);
    FightRecording fight;
    recorder.AddSink(&fight);
    world.LoadSceneNow("survival");
    world.Frames(10);
    const auto text = fight.Snapshot(world.time().frameCount);
    ASSERT_TRUE(text);
    // The leading line break makes sure that the load stands at the start of a line.
    EXPECT_NE(text->find("\nframe 0 load survival "), std::string::npos) << *text;
    const RunScript script = Parsed(*text);
    ASSERT_TRUE(script.anchor);
    EXPECT_EQ(script.anchor->frame, 0u);
}

TEST_F(RecordedWorld, AFightPastTheCapIsDroppedAndSaysSo) {
    RunRecorder recorder(world);
    // A cap of 8 KiB holds the first 42 frames of drawing but not the 402 that follow.
    FightRecording fight(8 * 1024);
    recorder.AddSink(&fight);
    world.LoadSceneNow("survival");
    Draw(40);
    ASSERT_TRUE(fight.kept());
    Draw(400);
    EXPECT_FALSE(fight.kept());
    EXPECT_FALSE(fight.Snapshot(world.time().frameCount));
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(),
                            [](const std::string& l) { return l.find("the fight outgrew") != std::string::npos; }));
    // Later input must not start a new recording in mid-fight, since it would lack the load that a
    // replay begins from.
    Draw(10);
    EXPECT_FALSE(fight.kept()) << "a dropped fight stays dropped until the next one";
    world.LoadSceneNow("survival");
    EXPECT_TRUE(fight.kept());
}

TEST_F(RecordedWorld, ASnapshotEndsAtItsFrameAndLeavesOutTheChecksAfterTheFirstSend) {
    RunRecorder recorder(world);
    FightRecording fight;
    recorder.AddSink(&fight);
    world.LoadSceneNow("survival");
    world.Frames(200);
    const uint64_t firstSend = world.time().frameCount;
    // Runs 172 frames past the first send, so that some checks fall after it for the snapshot to
    // leave out.
    Draw(70);
    world.Frames(100);
    const RunScript whole = Parsed(*fight.Snapshot(world.time().frameCount));
    // The second argument limits only the checks, and the input still runs to the first argument's
    // frame. An earlier first argument, as in `early` below, cuts off both.
    const RunScript cut = Parsed(*fight.Snapshot(world.time().frameCount, firstSend));
    EXPECT_EQ(cut.input.pending(), whole.input.pending()) << "the input stays whole";
    ASSERT_FALSE(cut.checks.empty());
    EXPECT_LE(cut.checks.back().frame, firstSend);
    EXPECT_GT(whole.checks.back().frame, firstSend);
    const RunScript early = Parsed(*fight.Snapshot(firstSend));
    EXPECT_EQ(early.frames, firstSend);
    EXPECT_LE(early.checks.back().frame, firstSend);
    EXPECT_LT(early.input.pending(), whole.input.pending()) << "nothing of the frames after it";
}

TEST(FightRecordingLines, TheSceneOfALineARecordingCanStartAt) {
    // Only a scene line or a load line can start a recording, and each yields its scene name;
    // other lines give an empty string, even when they begin with a frame number.
    EXPECT_EQ(Runs::SceneOfStartLine("scene survival"), "survival");
    EXPECT_EQ(Runs::SceneOfStartLine("frame 12 load Menu 0.2 0.2 0.2 0.016 0.016 1 2 3 4 5"), "Menu");
    EXPECT_EQ(Runs::SceneOfStartLine("frame 12 check abc"), "");
    EXPECT_EQ(Runs::SceneOfStartLine("seed 4"), "");
}

}  // namespace
