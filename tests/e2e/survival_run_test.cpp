// The real executable plays the survival scene headless with the autoplay bot.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/image.h"
#include "tests/support/test_support.h"

using testing_support::GameRun;
using testing_support::GameProgram;
using testing_support::RunGame;

TEST(SurvivalRun, AutoplayReachesLevelSixPastABossTakesTalentsAndScores) {
    const std::string data = testing_support::MakeTempDir("e2e");
    const GameRun run = RunGame(GameProgram(), "--headless --scene survival --autoplay --seconds 300 --seed 1 --data-dir " + data);
    ASSERT_EQ(run.exitCode, 0);
    const nlohmann::json& line = run.exitLine;
    ASSERT_TRUE(line.is_object()) << line;
    EXPECT_EQ(line.value("scene", ""), "survival");
    // The run advances 60 frames per game second, so 300 s give 300 x 60 = 18000 frames.
    EXPECT_EQ(line.value("frames", 0), 18000);
    // The defaults of 0 make a missing key fail these lower bounds, just as a poor run does. The
    // bounds are minimums, so changes in balance that keep the run above them do not break the
    // test.
    EXPECT_GE(line.value("best_level", 0), 6) << line;
    EXPECT_GE(line.value("bosses_spawned", 0), 1) << line;
    EXPECT_GE(line.value("bosses_defeated", 0), 1) << line;
    EXPECT_GE(line.value("talents_taken", 0), 1) << line;
    EXPECT_GT(line.value("score", 0), 0) << line;
    EXPECT_GT(line.value("casts", 0), 50) << line;
    // These values depend on how the run ended, so only their presence is required.
    for (const char* key : {"level", "wave", "player_dead"}) EXPECT_TRUE(line.contains(key)) << key;
}

TEST(SurvivalRun, WithoutTheBotNobodyCastsAndTheEnemiesWin) {
    const std::string data = testing_support::MakeTempDir("e2e");
    const GameRun run = RunGame(GameProgram(), "--headless --scene survival --seconds 240 --seed 1 --data-dir " + data);
    ASSERT_EQ(run.exitCode, 0);
    // Without the bot the key is left out altogether; it is not reported as 0.
    EXPECT_FALSE(run.exitLine.contains("casts")) << run.exitLine;
    // The default of -1 keeps a missing score from passing as a score of 0.
    EXPECT_EQ(run.exitLine.value("score", -1), 0) << run.exitLine;
    EXPECT_TRUE(run.exitLine.value("player_dead", false)) << run.exitLine;
}

TEST(SurvivalRun, FastForwardPlaysTheFirstSecondsAtOnce) {
    // Without casts the player falls within the first minute; fast-forwarded past it, one
    // second of play finds the fight over.
    const std::string data = testing_support::MakeTempDir("e2e");
    const GameRun run = RunGame(GameProgram(), "--headless --scene survival --fast-forward 90 --seconds 1 --seed 1 --data-dir " + data);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.exitLine.value("player_dead", false)) << run.exitLine;
    // The fast-forwarded time counts as game time: 90 s skipped plus 1 s played gives 91 s, with
    // 0.1 s allowed for frame rounding.
    EXPECT_NEAR(run.exitLine.value("game_seconds", 0.0), 91.0, 0.1) << run.exitLine;
}

TEST(SurvivalRun, TheScreenshotShowsTheHudTheSkyAndTheGround) {
    const std::string data = testing_support::MakeTempDir("e2e");
    const std::string png = data + "/survival.png";
    const GameRun run = RunGame(GameProgram(), "--headless --scene survival --seconds 2 --data-dir " + data + " --screenshot " + png);
    ASSERT_EQ(run.exitCode, 0);
    engine::Image2D shot;
    ASSERT_TRUE(engine::Image2D::LoadPng(png, shot));
    // The sample points below are fixed pixel positions, so the size has to match before any of
    // them means anything.
    ASSERT_EQ(shot.width(), 1280);
    ASSERT_EQ(shot.height(), 720);
    // Rows count from the top, so y = 58 lies near the upper edge and y = 712 is within the last
    // eight rows of 720. The colour checks are loose bounds on channels, which lets the art change
    // in shade but not in kind.
    const engine::Color bar = shot.GetPixel(60, 58);       // the full health bar, top left
    EXPECT_GT(bar.r, 0.6f);
    EXPECT_LT(bar.g, 0.4f);
    const engine::Color sky = shot.GetPixel(640, 250);     // dusk sky above the hills
    EXPECT_GT(sky.r + sky.g + sky.b, 0.6f);
    const engine::Color earth = shot.GetPixel(640, 712);   // the ground strip at the bottom
    EXPECT_GT(earth.r, earth.b);
    EXPECT_GT(earth.r, 0.15f);
}
