// A fight recorded from its scene load plays the same in a new process: the second fight of a
// session too (the first leaves the advert manager behind, which outlives loads), on a screen of
// another size than the replaying program's (the scene is built for the size it had).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/data_folder.h"
#include "tests/support/test_support.h"

using testing_support::GameProgram;
using testing_support::MakeTempDir;
using testing_support::RunGame;

TEST(FightFromItsLoad, TheSecondFightOfASessionOnAWidePhonePlaysAgainAlone) {
    const std::string dir = MakeTempDir("second-fight");
    // The bot falls and plays again: two fights, at 20:9.
    const auto session = RunGame(GameProgram(), "--headless --scene survival --autoplay --seed 5 --seconds 900 --size 1600x720 "
                                                "--record " + dir + "/session.txt --data-dir " + dir + "/player");
    ASSERT_EQ(session.exitCode, 0);
    ASSERT_GE(session.exitLine.value("runs", 0), 2) << "the bot fell and played again: " << session.exitLine;
    std::string recording;
    ASSERT_TRUE(engine::ReadFile(dir + "/session.txt", recording));

    // The last fight from its load line on: what a fight's recording or a black box keeps of it.
    const size_t load = recording.rfind(" load survival ");
    ASSERT_NE(load, std::string::npos);
    const std::string fight = recording.substr(recording.rfind('\n', load) + 1);
    std::ofstream(dir + "/fight.txt") << fight;
    const auto alone = RunGame(GameProgram(), "--headless --input " + dir + "/fight.txt", "ARCWYN_DATA_DIR=" + dir + "/alone");
    ASSERT_EQ(alone.exitCode, 0) << alone.exitLine;
    EXPECT_FALSE(alone.exitLine.contains("replay_diverged_at")) << alone.exitLine;
    EXPECT_EQ(alone.exitLine.value("state", "?"), session.exitLine.value("state", "")) << "the same fight to its last frame";
    EXPECT_EQ(alone.exitLine.value("frames", 0), session.exitLine.value("frames", 1));
}
