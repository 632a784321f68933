// The daily challenge's date is the one piece of the wall clock in a run: a recording keeps it,
// so the run plays the same again on any day (a recording made on another day plays that day's
// challenge), and a recording that begins at the fight's load, as the run sent to the server
// does, fights the same challenge.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/test_support.h"

using testing_support::GameProgram;
using testing_support::MakeTempDir;
using testing_support::RunGame;

namespace {

std::string Write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
    return path;
}
std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DailyReplay, TheRecordedDateMakesTheRunPlayTheSameOnAnyDay) {
    const std::string work = MakeTempDir("daily-replay");
    // Daily, left of Play on the menu (pixels from the bottom-left of 1280×720); no --seed: the
    // run takes its seed as a player's does.
    const std::string taps = Write(work + "/taps.txt", "frame 20 touch begin 0 260 384\nframe 22 touch end 0 260 384\n");
    const std::string recording = work + "/run.txt";
    const auto run = RunGame(GameProgram(), "--headless --scene Menu --autoplay --seconds 40 --input " + taps + " --record " +
                                                recording + " --data-dir " + MakeTempDir("daily-run"));
    ASSERT_TRUE(run.exited);
    ASSERT_EQ(run.exitLine.value("scene", ""), "survival");
    const std::string day = run.exitLine.value("daily", "");
    ASSERT_EQ(day.size(), 10u) << run.exitLine.dump();
    const std::string text = Read(recording);
    ASSERT_NE(text.find(" date " + day), std::string::npos) << "the recording keeps the date it read";

    const auto again = RunGame(GameProgram(), "--headless --input " + recording + " --data-dir " + MakeTempDir("daily-again"));
    ASSERT_TRUE(again.exited);
    EXPECT_FALSE(again.exitLine.contains("replay_diverged_at")) << again.exitLine.dump();
    EXPECT_EQ(again.exitLine.value("state", ""), run.exitLine.value("state", ""));
    EXPECT_EQ(again.exitLine.value("score", -1), run.exitLine.value("score", -2));

    // The same taps on another day: that day's challenge, another fight.
    const std::string otherDay = Write(work + "/other.txt", std::regex_replace(text, std::regex(" date " + day), " date 2031-07-04"));
    const auto other = RunGame(GameProgram(), "--headless --input " + otherDay + " --data-dir " + MakeTempDir("daily-other"));
    ASSERT_TRUE(other.exited);
    EXPECT_EQ(other.exitLine.value("daily", ""), "2031-07-04");
    EXPECT_NE(other.exitLine.value("state", ""), run.exitLine.value("state", ""));

    // From the fight's load on, as a black box or the run sent with the score keeps it.
    const std::string box = testing_support::RecordingFromLoad(text, "survival");
    ASSERT_FALSE(box.empty());
    const auto fight = RunGame(GameProgram(), "--headless --input " + Write(work + "/box.txt", box) + " --data-dir " +
                                                  MakeTempDir("daily-box"));
    ASSERT_TRUE(fight.exited);
    EXPECT_EQ(fight.exitLine.value("daily", ""), day);
    EXPECT_FALSE(fight.exitLine.contains("replay_diverged_at")) << fight.exitLine.dump();
    EXPECT_EQ(fight.exitLine.value("state", ""), run.exitLine.value("state", ""));
}

}  // namespace
