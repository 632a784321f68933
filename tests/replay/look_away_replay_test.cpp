// A run that looked away keeps it in its recording ("app blur", "app focus") and plays the same
// again at full speed: the replay opens the pause panel at the frame the run did and ends on the
// same state.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/random.h"
#include "engine/core/scene_registry.h"
#include "engine/render/screen.h"
#include "engine/replay/record_file.h"
#include "engine/replay/run_recorder.h"
#include "engine/replay/world_digest.h"
#include "engine/ui/presentation.h"
#include "tests/support/scene_test.h"
#include "tests/support/test_support.h"
#include "ui/pause_menu.h"

using namespace engine;
using Arcwyn::UI::PauseMenu;

namespace {

TEST(LookAwayReplay, ARecordedRunThatLookedAwayPlaysTheSame) {
    const std::string dir = testing_support::MakeTempDir("look-away");
    const std::string path = dir + "/run.txt";
    std::string digest;
    uint64_t frames = 0;
    {
        testing_support::SceneWorld scene;
        auto& world = scene.world;
        Random::Seed(5);
        RunRecorder recorder(world);
        RecordFile file(path);
        recorder.AddSink(&file);
        world.LoadSceneNow("survival");
        world.Run(3.0f);
        world.NotifyApplicationFocus(false);
        world.Run(1.0f);
        world.NotifyApplicationFocus(true);
        world.Run(1.0f);
        ASSERT_TRUE(world.FindObjectOfType<PauseMenu>()->isOpen());
        frames = world.time().frameCount;
        digest = WorldDigest(world);
        ASSERT_TRUE(file.Finish(frames)) << file.error();
    }
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(" app blur"), std::string::npos);
    EXPECT_NE(text.find(" app focus"), std::string::npos);
    const auto replayed = testing_support::RunGame(testing_support::GameProgram(), "--headless --input " + path + " --data-dir " + dir);
    ASSERT_EQ(replayed.exitCode, 0);
    EXPECT_FALSE(replayed.exitLine.contains("replay_diverged_at")) << replayed.exitLine;
    EXPECT_EQ(replayed.exitLine.value("frames", 0u), frames);
    EXPECT_EQ(replayed.exitLine.value("state", ""), digest);
}

}  // namespace
