// A black box too small for the whole session keeps the latest scene from its load on, and the
// game plays that scene again from the clock and generators the load found.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/scene_registry.h"
#include "engine/input/input.h"
#include "engine/platform/prefs.h"
#include "engine/render/screen.h"
#include "engine/replay/black_box.h"
#include "engine/replay/run_recorder.h"
#include "engine/replay/run_script.h"
#include "engine/replay/world_digest.h"
#include "engine/ui/presentation.h"
#include "engine/ui/rect_transform.h"
#include "scenes/survival_autoplay.h"
#include "tests/support/scene_test.h"
#include "tests/support/test_support.h"

using namespace engine;
using testing_support::GameProgram;
using testing_support::MakeTempDir;
using testing_support::RunGame;

TEST(BlackBoxRun, AfterALongMenuTheBoxKeepsTheFightFromItsLoadAndItPlaysAgain) {
    std::string contents, lastCheck;
    uint64_t loadedAt = 0, frames = 0;
    {
        testing_support::SceneWorld scene;
        auto& world = scene.world;
        Random::Seed(31);
        RunRecorder recorder(world);
        BlackBox box(32 * 1024);
        recorder.AddSink(&box);
        autoplay::SetRequested(true);
        world.LoadSceneNow("Menu");
        // Twenty seconds of a mouse wandering over the menu: more than the box holds with the fight.
        // The generators move on meanwhile, as under a scene's random scenery.
        for (int i = 0; i < 1200; ++i) {
            Input::Script().NextFrame().MouseMove({100.0f + static_cast<float>(i % 400), 300.0f});
            world.Frames(1);
            Random::Range(0, 100);
            if (i % 100 == 0) ClockSeededGenerator();
        }
        const Vec2 play = ScreenRectOf(*world.Find("Play")).center();
        Input::Script().NextFrame().TouchBegin(0, play);
        world.Frames(1);
        Input::Script().NextFrame().TouchEnd(0, play);
        world.Frames(2);
        ASSERT_EQ(world.sceneName(), "survival");
        loadedAt = world.time().frameCount - 1;
        world.Run(10.0f);  // the bot fights
        autoplay::SetRequested(false);
        frames = world.time().frameCount;
        ASSERT_TRUE(box.replayable());
        contents = box.Contents();
        lastCheck = WorldDigest(world);
    }
    RunScript kept;
    std::string error;
    ASSERT_TRUE(ParseRunScript(contents, kept, error)) << error;
    ASSERT_TRUE(kept.anchor) << "the box should have let the menu go";
    EXPECT_EQ(kept.scene, "survival");
    EXPECT_EQ(kept.anchor->frame, loadedAt);
    EXPECT_EQ(kept.frames, frames);
    EXPECT_GE(kept.checks.size(), 9u);

    const std::string dir = MakeTempDir("box-run");
    const std::string path = dir + "/box.txt";
    std::ofstream(path) << contents;
    const auto replayed = RunGame(GameProgram(), "--headless --input " + path + " --data-dir " + dir);
    ASSERT_EQ(replayed.exitCode, 0);
    EXPECT_FALSE(replayed.exitLine.contains("replay_diverged_at")) << replayed.exitLine;
    EXPECT_EQ(replayed.exitLine.value("frames", 0u), frames);
    EXPECT_EQ(replayed.exitLine.value("state", ""), lastCheck);
}

// What a scene leaves in the process (the fan of damage numbers, say) must not reach the next
// scene: a box that begins at the second fight's load plays that fight again in a fresh process.
TEST(BlackBoxRun, ASecondFightOfTheSameRunPlaysAgainFromItsLoad) {
    std::string contents, lastCheck;
    uint64_t frames = 0;
    {
        testing_support::SceneWorld scene;
        auto& world = scene.world;
        Random::Seed(32);
        RunRecorder recorder(world);
        BlackBox box(32 * 1024);
        recorder.AddSink(&box);
        autoplay::SetRequested(true);
        world.LoadSceneNow("survival");
        world.Run(40.0f);  // the bot fights: blows land, numbers fan out
        // The bot stops and lets go of the screen (a recording does not hold a finger held
        // across the load it begins at).
        world.Destroy(world.FindObjectOfType<autoplay::Bot>());
        Input::Script().NextFrame().TouchEnd(0, {640, 360});
        world.Run(0.5f);
        world.LoadSceneNow("survival");
        world.Run(10.0f);
        autoplay::SetRequested(false);
        frames = world.time().frameCount;
        ASSERT_TRUE(box.replayable());
        contents = box.Contents();
        lastCheck = WorldDigest(world);
    }
    RunScript kept;
    std::string error;
    ASSERT_TRUE(ParseRunScript(contents, kept, error)) << error;
    ASSERT_TRUE(kept.anchor) << "the box should have let the first fight go";

    const std::string dir = MakeTempDir("box-second");
    const std::string path = dir + "/box.txt";
    std::ofstream(path) << contents;
    const auto replayed = RunGame(GameProgram(), "--headless --input " + path + " --data-dir " + dir);
    ASSERT_EQ(replayed.exitCode, 0);
    EXPECT_FALSE(replayed.exitLine.contains("replay_diverged_at")) << replayed.exitLine;
    EXPECT_EQ(replayed.exitLine.value("frames", 0u), frames);
    EXPECT_EQ(replayed.exitLine.value("state", ""), lastCheck);
}
