// "Report a problem" on the fight's pause panel: the black box and the log's end go to the data
// folder's reports, the panel says so, and the report plays the fight again up to the tap.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/replay/black_box.h"
#include "engine/replay/run_recorder.h"
#include "engine/replay/run_script.h"
#include "engine/replay/world_digest.h"
#include "engine/ui/text.h"
#include "tests/support/scene_test.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Both tests run on this fixture: the recorder watches the test's world and passes what it records
// to the box from SetUp on. Writing reports is a separate step, ArmReports, which the first test
// calls and the second leaves out.
struct ReportProblem : testing_support::SceneTest {
    RunRecorder recorder{world};
    BlackBox box;
    std::string reports;

    void SetUp() override {
        SceneTest::SetUp();
        // Seeded before a test loads its scene, so the recording carries this seed; the first test
        // reads 77 back from the report.
        Random::Seed(77);
        recorder.AddSink(&box);
        reports = world.dataDir + "/reports";
        // The same path is handed to ArmReports, which is how the end of this log finds its way
        // beside the report.
        SetLogFile(world.dataDir + "/arcwyn.log");
    }
    void TearDown() override {
        SetLogFile("");
        SceneTest::TearDown();
    }
    std::vector<fs::path> Reports() const {
        std::vector<fs::path> out;
        // With an error code, a folder that does not exist gives an empty listing instead of an
        // exception. The second test counts on that, as nothing there need have made the folder.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(reports, ec))
            if (e.path().extension() == ".txt") out.push_back(e.path());
        return out;
    }
    std::string Status() const { return world.Find("Report Status")->GetComponent<Text>()->text; }
    void OpenPausePanel() {
        Tap("PauseButton");
        WaitForPanel();
    }
};

}  // namespace

TEST_F(ReportProblem, ThePausePanelWritesTheBlackBoxThatPlaysTheFightAgain) {
    ASSERT_TRUE(box.ArmReports(reports, world.dataDir + "/arcwyn.log"));
    world.LoadSceneNow("survival");
    world.Run(3.0f);
    DrawV();
    TapCast();
    world.Run(2.0f);
    OpenPausePanel();
    EXPECT_EQ(Status(), "");
    Tap("ReportProblem");
    // Frame number and digest are taken right after the tap, with no frame run in between. They
    // are what the replay has to end on, so a frame added here would break both comparisons below.
    const uint64_t reportedAt = world.time().frameCount;
    const std::string state = WorldDigest(world);
    EXPECT_EQ(Status(), "Report saved. Thank you!");

    const auto written = Reports();
    ASSERT_EQ(written.size(), 1u);
    // A search backwards from position 0 can match only at the start, so this asks whether the
    // name begins with "report-".
    EXPECT_EQ(written[0].filename().string().rfind("report-", 0), 0u);
    std::string text, log;
    ASSERT_TRUE(ReadFile(written[0].string(), text));
    ASSERT_TRUE(ReadFile(fs::path(written[0]).replace_extension(".log").string(), log));
    // The saved log has to hold the line naming its own report, so that line must be logged before
    // the log's end is copied.
    EXPECT_NE(log.find("report: the black box is " + written[0].string()), std::string::npos) << log;
    RunScript run;
    std::string error;
    ASSERT_TRUE(ParseRunScript(text, run, error)) << error;
    EXPECT_EQ(run.scene, "survival");
    EXPECT_EQ(run.frames, reportedAt);
    EXPECT_EQ(run.seed, 77u);

    // The report plays again to the state the fight was in when the player tapped.
    const std::string dir = testing_support::MakeTempDir("report-replay");
    // The replay is a separate process with a data folder of its own, so it shares none of this
    // test's memory and plays from the written report.
    const auto replayed = testing_support::RunGame(testing_support::GameProgram(), "--headless --input " +
                                                                                    written[0].string() + " --data-dir " + dir);
    ASSERT_EQ(replayed.exitCode, 0);
    EXPECT_FALSE(replayed.exitLine.contains("replay_diverged_at")) << replayed.exitLine;
    EXPECT_EQ(replayed.exitLine.value("state", ""), state);

    // Opened again, the panel forgets the last report's line.
    Tap("Resume");
    world.Frames(20);
    OpenPausePanel();
    EXPECT_EQ(Status(), "");
}

TEST_F(ReportProblem, WithoutABlackBoxThePanelSaysTheReportCouldNotBeSaved) {
    world.LoadSceneNow("survival");
    world.Run(1.0f);
    OpenPausePanel();
    Tap("ReportProblem");
    EXPECT_EQ(Status(), "The report could not be saved");
    EXPECT_TRUE(Reports().empty());
}
