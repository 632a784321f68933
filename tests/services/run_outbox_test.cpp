// The runs waiting in the data folder: kept whole and atomically, read back as they were,
// bounded, and never named by anything but a match id.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/data_folder.h"
#include "services/runs/run_outbox.h"
#include "tests/support/test_support.h"

using Runs::PendingRun;
using Runs::RunOutbox;

namespace {

// Runs with numbered match ids are put into a RunOutbox over a temporary folder, then checked both
// through the outbox and by looking at the files themselves. Id pads the number with zeros to 32
// digits, so Id(7) is "mid", 31 zeros and a 7, which has the form the outbox accepts. RunOf builds
// a whole run around such an id, and the number lets a test tell which runs were dropped.
std::string Id(int n) {
    std::string hex = std::to_string(n);
    return "mid" + std::string(32 - hex.size(), '0') + hex;
}

// The name holds an ampersand, quotes and a line break, which must survive being stored in front
// of the recording. RunOf(7) has score 47 and scoreHeld false, as 7 is odd.
PendingRun RunOf(int n, size_t recordingBytes = 100) {
    return {Id(n), "Ann & \"Bo\"\n", 40 + n, n % 2 == 0, "# arcwyn recording\n" + std::string(recordingBytes, 'x') + "\n"};
}

TEST(RunOutbox, AKeptRunReadsBackAsItWasAndGoesWhenForgotten) {
    const std::string dir = testing_support::MakeTempDir("outbox");
    // The test does not create "runs" itself; the first Keep has to manage without it.
    RunOutbox outbox(dir + "/runs");
    const PendingRun run = RunOf(7);
    ASSERT_TRUE(outbox.Keep(run));
    ASSERT_EQ(outbox.Waiting(), std::vector<std::string>{Id(7)});
    const auto read = outbox.Read(Id(7));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->username, run.username);
    EXPECT_EQ(read->score, run.score);
    EXPECT_EQ(read->scoreHeld, run.scoreHeld);
    EXPECT_EQ(read->recording, run.recording);
    for (const auto& entry : std::filesystem::directory_iterator(dir + "/runs"))
        EXPECT_EQ(entry.path().filename().string(), Id(7) + ".run") << "no temporary file is left behind";

    PendingRun again = run;
    // The flipped flag, false to true for run 7, proves that the second Keep replaced the content
    // and didn't just leave the first file alone.
    again.scoreHeld = !run.scoreHeld;
    ASSERT_TRUE(outbox.Keep(again));
    EXPECT_EQ(outbox.Waiting().size(), 1u) << "a match keeps one run";
    EXPECT_EQ(outbox.Read(Id(7))->scoreHeld, again.scoreHeld);
    outbox.Forget(Id(7));
    EXPECT_TRUE(outbox.Waiting().empty());
    EXPECT_FALSE(outbox.Read(Id(7)));
}

TEST(RunOutbox, TheOldestRunsGoWhenTheFolderIsFull) {
    const std::string dir = testing_support::MakeTempDir("outbox-full");
    RunOutbox outbox(dir);
    for (int i = 1; i <= static_cast<int>(RunOutbox::kMostRuns) + 2; ++i) ASSERT_TRUE(outbox.Keep(RunOf(i)));
    const auto waiting = outbox.Waiting();
    ASSERT_EQ(waiting.size(), RunOutbox::kMostRuns);
    EXPECT_EQ(waiting.front(), Id(3)) << "the two oldest went";
    EXPECT_EQ(waiting.back(), Id(static_cast<int>(RunOutbox::kMostRuns) + 2));

    // By size: a run as large as the whole budget leaves room for nothing else.
    ASSERT_TRUE(outbox.Keep(RunOf(99, RunOutbox::kMostBytes - 200)));
    EXPECT_EQ(outbox.Waiting(), std::vector<std::string>{Id(99)});
}

TEST(RunOutbox, OnlyTheGamesMatchIdsNameFilesAndDamagedFilesGo) {
    const std::string dir = testing_support::MakeTempDir("outbox-names");
    RunOutbox outbox(dir);
    // In turn: a path, the right length with letters that are not hex digits, too few digits, and
    // nothing.
    for (const std::string& bad : std::vector<std::string>{"../../escape", "mid" + std::string(32, 'G'), "mid123", ""}) {
        PendingRun run = RunOf(1);
        run.matchId = bad;
        EXPECT_FALSE(outbox.Keep(run)) << bad;
        EXPECT_FALSE(outbox.Read(bad)) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir).parent_path() / "escape.run"));
    EXPECT_TRUE(outbox.Waiting().empty());

    // Written past the outbox, since Keep takes only a PendingRun. The file name is valid but
    // match_id is a number, so the fault lies in the content alone.
    ASSERT_TRUE(engine::WriteFileAtomically(dir + "/" + Id(5) + ".run", "{\"match_id\": 12}\nrecording"));
    EXPECT_FALSE(outbox.Read(Id(5)));
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + Id(5) + ".run")) << "a damaged run goes";

    EXPECT_FALSE(RunOutbox::Parse("no head line"));
    EXPECT_FALSE(RunOutbox::Parse("{\"match_id\":\"" + Id(1) + "\",\"username\":\"a\",\"score\":1}\n")) << "no recording";
}

}  // namespace
