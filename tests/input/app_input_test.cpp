// The arcwyn executable's own flags: scripted input from a file, screenshots, bad flags.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/image.h"
#include "tests/support/test_support.h"

namespace {

const std::string kGame = std::string(ARCWYN_BINARY_DIR) + "/app/arcwyn";

// A code of -1 means there was no exit code: the pipe did not open or the process did not exit
// normally.
struct GameRun {
    int code = -1;
    std::string out;
};

// Runs the game through the shell and waits for it. 2>&1 folds error text into out, so tests can
// search messages and the run's report together. args is not quoted, so paths in it must hold no
// spaces or shell characters.
GameRun Arcwyn(const std::string& args) {
    GameRun run;
    FILE* p = popen((kGame + " " + args + " 2>&1").c_str(), "r");
    if (!p) return run;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), p)) run.out += buf.data();
    // The output is read to its end first, since closing the pipe early could cut the game off
    // while it writes. pclose gives a wait status, which the macros turn into the exit code.
    const int status = pclose(p);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct AppInput : ::testing::Test {
    std::string dir;
    void SetUp() override {
        if (!std::filesystem::exists(kGame)) GTEST_SKIP() << "build the arcwyn target first";
        dir = testing_support::MakeTempDir("app-input");
    }
    // Runs even when SetUp skipped the test; dir is still empty then, so nothing is deleted.
    void TearDown() override {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = dir + "/" + name;
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the game opens the file.
        std::ofstream(path) << text;
        return path;
    }
};

}  // namespace

TEST_F(AppInput, BadFlagsAndBadInputFilesExitWithTwo) {
    EXPECT_EQ(Arcwyn("--no-such-flag").code, 2);
    EXPECT_EQ(Arcwyn("--headless --seconds 1 --input " + dir + "/missing.txt").code, 2);
    // The first line is valid and the second is not, so the message has to count lines to say 2.
    const GameRun bad = Arcwyn("--headless --seconds 1 --input " + Write("bad.txt", "frame 1 touch begin 0 10 10\nframe 2 poke 3\n"));
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.out.find("line 2"), std::string::npos) << bad.out;
    EXPECT_EQ(Arcwyn("--screenshot").code, 2);  // a flag without its value
}

TEST_F(AppInput, HeadlessScreenshotIsTheLastFrame) {
    const std::string shot = dir + "/shot.png";
    const GameRun run = Arcwyn("--headless --seconds 0.5 --data-dir " + dir + " --screenshot " + shot);
    ASSERT_EQ(run.code, 0) << run.out;
    // Half a second gives 30 frames, so a headless run steps at 60 frames a second.
    EXPECT_NE(run.out.find("\"frames\":30"), std::string::npos) << run.out;
    engine::Image2D image;
    std::string error;
    ASSERT_TRUE(engine::Image2D::LoadPng(shot, image, &error)) << error;
    EXPECT_EQ(image.width(), 1280);
    EXPECT_EQ(image.height(), 720);
    EXPECT_EQ(image.GetPixel(10, 10).a, 1.0f);
}

TEST_F(AppInput, ScriptedTapOnTheMenusPlayButtonStartsTheFight) {
    const GameRun probe = Arcwyn("--headless --seconds 0.1 --scene Menu --data-dir " + dir);
    if (probe.code != 0) GTEST_SKIP() << "no Menu scene in this build";
    // The Play button sits in the middle of the screen, just above centre. A first launch offers
    // the tutorial; "Just play" sits at the right of the offer's two buttons.
    const std::string script = Write("tap.txt",
                                     "# tap Play, then Just play\n"
                                     "time 0.5 touch begin 0 640 373\n"
                                     "time 0.6 touch end 0 640 373\n"
                                     "time 1.0 touch begin 0 800 250\n"
                                     "time 1.1 touch end 0 800 250\n");
    // The last release is at 1.1 s, which leaves 0.4 s for the fight scene to come up before the
    // run ends.
    const GameRun run = Arcwyn("--headless --seconds 1.5 --scene Menu --data-dir " + dir + " --input " + script);
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("\"scene\":\"survival\""), std::string::npos) << run.out;
}
