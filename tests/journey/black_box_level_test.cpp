// A recording made on the journey, cut to begin at the fight's load as a black box that kept only
// its last scene does: replayed by the real executable, it fights the level the run had chosen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/data_folder.h"
#include "services/player_data/player_data_file.h"
#include "tests/support/test_support.h"

using testing_support::GameProgram;
using testing_support::MakeTempDir;
using testing_support::RunGame;

namespace {

// A data folder whose record has level 1 won, so that level 2 is open.
std::string FolderWithLevelOneWon(const std::string& tag) {
    const std::string dir = MakeTempDir(tag);
    PlayerData record;
    record.currentLevel = 2;
    record.levels = std::vector<LevelInfo>{{1, 3}};
    EXPECT_TRUE(engine::WriteFileAtomically(dir + "/PlayerInfo.dat", PlayerDataFile::Encode(record)));
    return dir;
}

std::string Write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
    return path;
}

TEST(JourneyBlackBox, ABoxBeginningAtTheFightsLoadFightsTheLevelTheRunChose) {
    const std::string work = MakeTempDir("journey-box");
    // Pixels from the bottom-left of 1280×720: the main window's Play, then level 2 of the level select.
    const std::string taps = Write(work + "/taps.txt",
                                   "frame 30 touch begin 0 930 400\nframe 32 touch end 0 930 400\n"
                                   "frame 90 touch begin 0 540 460\nframe 92 touch end 0 540 460\n");
    const std::string recording = work + "/run.txt";
    const auto run = RunGame(GameProgram(), "--headless --scene journey --seconds 8 --seed 9 --input " + taps +
                                                " --record " + recording + " --data-dir " + FolderWithLevelOneWon("journey-run"));
    ASSERT_TRUE(run.exited);
    ASSERT_EQ(run.exitLine.value("scene", ""), "ingamefight");
    ASSERT_EQ(run.exitLine.value("journey_level", 0), 2);

    // The box: the recording's head (its seed) and everything from the fight's load on.
    std::ifstream in(recording);
    const std::string box = testing_support::RecordingFromLoad(std::string(std::istreambuf_iterator<char>(in), {}), "ingamefight");
    ASSERT_FALSE(box.empty()) << "the run never loaded the fight";
    const auto replayed = RunGame(GameProgram(), "--headless --input " + Write(work + "/box.txt", box) +
                                                     " --data-dir " + FolderWithLevelOneWon("journey-replay"));
    ASSERT_TRUE(replayed.exited);
    EXPECT_EQ(replayed.exitLine.value("journey_level", 0), 2);
    EXPECT_FALSE(replayed.exitLine.contains("replay_diverged_at")) << replayed.exitLine.dump();
    EXPECT_EQ(replayed.exitLine.value("state", ""), run.exitLine.value("state", ""));
}

}  // namespace
