// A scene load that waited in the run (in the browser, for the scene's files to come behind the
// menu) waits as long in the replay: the recording says the frame the scene was loaded at, and
// the replay on the desktop, where nothing holds it, loads there too and ends on the same state.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/random.h"
#include "engine/core/scene_registry.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/replay/record_file.h"
#include "engine/replay/run_recorder.h"
#include "engine/replay/world_digest.h"
#include "engine/ui/presentation.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/scene_test.h"
#include "tests/support/test_support.h"

using namespace engine;

namespace {

TEST(HeldLoadReplay, ALoadThatWaitedForItsFilesWaitsAsLongInTheReplay) {
    const std::string dir = testing_support::MakeTempDir("held-load");
    const std::string path = dir + "/run.txt";
    std::string digest;
    uint64_t frames = 0, loadedAt = 0;
    {
        testing_support::SceneWorld scene;
        auto& world = scene.world;
        Random::Seed(9);
        RunRecorder recorder(world);
        RecordFile file(path);
        recorder.AddSink(&file);
        world.AddSceneGate([&](const std::string& scene) { return scene != "survival" || world.time().frameCount >= 200; });
        world.LoadSceneNow("Menu");
        world.Frames(30);
        const Vec2 play = ScreenRectOf(*world.Find("Play")).center();
        Input::Script().NextFrame().TouchBegin(0, play);
        world.Frames(1);
        Input::Script().NextFrame().TouchEnd(0, play);
        world.Frames(100);
        ASSERT_EQ(world.sceneName(), "Menu") << "the fight's files are not in yet";
        world.Frames(100);
        ASSERT_EQ(world.sceneName(), "survival");
        loadedAt = 200;
        world.Run(3.0f);
        frames = world.time().frameCount;
        digest = WorldDigest(world);
        ASSERT_TRUE(file.Finish(frames)) << file.error();
    }
    const auto replayed = testing_support::RunGame(testing_support::GameProgram(), "--headless --input " + path + " --data-dir " + dir);
    ASSERT_EQ(replayed.exitCode, 0);
    EXPECT_FALSE(replayed.exitLine.contains("replay_diverged_at")) << replayed.exitLine << " (the load was held to frame " << loadedAt << ")";
    EXPECT_EQ(replayed.exitLine.value("frames", 0u), frames);
    EXPECT_EQ(replayed.exitLine.value("state", ""), digest);
}

}  // namespace
