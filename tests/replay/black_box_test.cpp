// The black box: bounded in memory, replayable from where it begins, and written with the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/data_folder.h"
#include "engine/replay/black_box.h"
#include "engine/replay/run_script.h"
#include "tests/support/test_support.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The frame number doubles as the x position, so each frame's line is text of its own and a test
// can search the box for exactly one frame.
std::string Touch(uint64_t frame) {
    InputEvent e;
    e.type = InputEvent::Type::TouchMove;
    e.position = {static_cast<float>(frame), 300.5f};
    return RunLine::Event(frame, e);
}

// Takes the clock at 60 frames a second, so frame 60 is anchored at 1.0 s. AnchorOf also captures
// the random generators as they stand at the call.
std::string LoadAt(const std::string& scene, uint64_t frame) {
    TimeState t;
    t.frameCount = frame;
    t.time = static_cast<double>(frame) / 60.0;
    return RunLine::Load(scene, AnchorOf(t));
}

// A text that does not parse fails the test without stopping it, and the caller then gets an
// untouched, default RunScript.
RunScript Read(const std::string& text) {
    RunScript run;
    std::string error;
    EXPECT_TRUE(ParseRunScript(text, run, error)) << error;
    return run;
}

// Numbers the lines from 0, so the last is `count - 1`. The stream closes on return, which puts
// the whole file on disk before a box or log opens it.
void WriteLines(const std::string& path, const std::string& text, int count) {
    std::ofstream out(path);
    for (int i = 0; i < count; ++i) out << text << i << "\n";
}

// Frames of touches into `box` from `first` to `last`.
void Play(BlackBox& box, uint64_t first, uint64_t last) {
    for (uint64_t f = first; f <= last; ++f) {
        box.FrameBegins(f);
        box.Line(Touch(f));
    }
}

}  // namespace

TEST(BlackBox, KeepsTheWholeRunWhileItFits) {
    Random::Seed(8);
    BlackBox box(64 * 1024);
    box.Start(RunLine::Scene("survival"));
    Play(box, 1, 300);
    // One touch a frame makes 300 pending events for 300 frames. There is no anchor because the
    // box was started with a scene line, not a load.
    const RunScript run = Read(box.Contents());
    EXPECT_TRUE(box.replayable());
    EXPECT_EQ(run.seed, 8u);
    EXPECT_EQ(run.scene, "survival");
    EXPECT_FALSE(run.anchor);
    EXPECT_EQ(run.frames, 300u);
    EXPECT_EQ(run.input.pending(), 300u);
}

TEST(BlackBox, PastItsCapacityItKeepsTheLatestScenesFromTheirLoad) {
    // A touch line is about 30 bytes, so the 120 touches alone need some 3600. The box has to drop
    // whole scenes from the front, and the menu goes first.
    BlackBox box(2500);
    box.Start(RunLine::Scene("Menu"));
    Play(box, 1, 60);
    box.Start(LoadAt("survival", 60));
    Play(box, 61, 100);
    box.Start(LoadAt("survival", 100));
    Play(box, 101, 120);
    EXPECT_LE(box.bytesKept(), box.capacity());
    EXPECT_TRUE(box.replayable());
    const RunScript run = Read(box.Contents());
    EXPECT_EQ(run.scene, "survival");
    ASSERT_TRUE(run.anchor);
    EXPECT_EQ(run.frames, 120u);
    // As many of the latest scenes as fit: the box begins at a load and holds every frame after it.
    const uint64_t from = run.anchor->frame;
    // Either start is right, since it depends on how long the load lines are. From 60 the box
    // holds touches 61 to 120, which is 60 events; from 100 it holds 20.
    EXPECT_TRUE(from == 60 || from == 100) << from;
    EXPECT_EQ(run.input.pending(), 120 - from);
    // The touch of frame `from` came before the load made at that frame, so it must have gone with
    // the older scene.
    EXPECT_EQ(box.Contents().find(Touch(from)), std::string::npos);
}

TEST(BlackBox, ASceneTooLongForTheRingKeepsItsEndAndSaysItCannotBeReplayed) {
    BlackBox box(2048);
    box.Start(RunLine::Scene("survival"));
    // One scene of 400 touches takes several times the capacity, and no later load is there to
    // begin from. The ring can only drop the scene's own opening lines.
    Play(box, 1, 400);
    EXPECT_FALSE(box.replayable());
    EXPECT_LE(box.bytesKept(), box.capacity());
    const std::string text = box.Contents();
    EXPECT_NE(text.find("cannot be replayed"), std::string::npos);
    EXPECT_NE(text.find(Touch(400)), std::string::npos);
    EXPECT_EQ(text.find(Touch(1) + "\n"), std::string::npos);
    // The next scene load makes it replayable again, from there.
    box.Start(LoadAt("Menu", 400));
    Play(box, 401, 402);
    EXPECT_TRUE(box.replayable());
    EXPECT_EQ(Read(box.Contents()).scene, "Menu");
}

TEST(BlackBox, AReportIsTheRecordingWithTheLogsEndAndOnlyTheNewestAreKept) {
    const std::string data = testing_support::MakeTempDir("black-box");
    const std::string log = data + "/arcwyn.log";
    WriteLines(log, "log line ", 10);
    BlackBox box(64 * 1024);
    box.Start(RunLine::Scene("survival"));
    Play(box, 1, 30);
    ASSERT_TRUE(box.ArmReports(data + "/reports", log));
    SetLogFile(log);
    std::string path;
    // The reports follow each other at once, so their names must stay distinct within the same
    // moment, and pruning must still know which is newest: `path` ends as the last one and is read
    // back below.
    for (int i = 0; i < 7; ++i) {
        const auto written = box.WriteReport();
        ASSERT_TRUE(written);
        path = *written;
    }
    SetLogFile("");
    size_t recordings = 0, logs = 0;
    for (const auto& entry : fs::directory_iterator(data + "/reports")) {
        // Adds a bool as 0 or 1. Counting both kinds shows that a recording and its log are
        // removed together.
        recordings += entry.path().extension() == ".txt";
        logs += entry.path().extension() == ".log";
    }
    EXPECT_EQ(recordings, BlackBox::kMaxReports);
    EXPECT_EQ(logs, BlackBox::kMaxReports);

    std::string recording, tail;
    ASSERT_TRUE(ReadFile(path, recording));
    const RunScript run = Read(recording);
    EXPECT_EQ(run.scene, "survival");
    EXPECT_EQ(run.frames, 30u);
    EXPECT_EQ(run.input.pending(), 30u);
    // The two files of a report share a name and differ only in extension.
    ASSERT_TRUE(ReadFile(fs::path(path).replace_extension(".log").string(), tail));
    // `rfind(text, 0) == 0` asks whether the string starts with `text`. This log is short, so its
    // copy begins at the very first line.
    EXPECT_EQ(tail.rfind("log line 0\n", 0), 0u);
    // The line naming the recording has to be logged before the log is copied, or the report's own
    // log would lack it.
    EXPECT_NE(tail.find("report: the black box is " + path), std::string::npos);
}

TEST(BlackBox, AReportCopiesTheEndOfTheLogReachingIntoTheRotatedOne) {
    const struct {
        int rotatedLines, currentLines;
        const char* startsWith;
        const char* holds;
    } cases[] = {
        {0, 40000, "now ", "now 39999\n"},              // a long log: only its end
        {40000, 10, "old ", "old 39999\nnow 0\n"},     // a log that began again: the old one's end first
        {0, 10, "now 0\n", "now 9\n"},                 // a short log, never rotated: all of it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holds);
        const std::string data = testing_support::MakeTempDir("black-box-log");
        const std::string log = data + "/arcwyn.log";
        // The rotated log is the log's path with ".1" added. Zero lines means that no such file
        // exists in that case.
        if (c.rotatedLines) WriteLines(log + ".1", "old ", c.rotatedLines);
        // 40000 of these lines come to 388,890 bytes, as most of them are 10 bytes long.
        WriteLines(log, "now ", c.currentLines);
        BlackBox box(4096);
        box.Start(RunLine::Scene("Menu"));
        ASSERT_TRUE(box.ArmReports(data + "/reports", log));
        const auto path = box.WriteReport();
        ASSERT_TRUE(path);
        std::string tail;
        ASSERT_TRUE(ReadFile(fs::path(*path).replace_extension(".log").string(), tail));
        EXPECT_LE(tail.size(), BlackBox::kLogTailBytes);
        // A cut in the middle of a line would leave something like "ow 123" in front and fail
        // here.
        EXPECT_EQ(tail.rfind(c.startsWith, 0), 0u) << "the copy starts at a whole line";
        EXPECT_NE(tail.find(c.holds), std::string::npos);
    }
}
