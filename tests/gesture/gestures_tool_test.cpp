// The arcwyn-gestures command line: answers, pictures, and exit code 2 with the file named
// for bad files and bad usage.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "gesture/gesture_file.h"

namespace {

namespace fs = std::filesystem;

// The exit code stays -1 when the tool could not be started or did not exit normally, which no
// test expects.
struct ToolRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// The arguments go through the shell as one string without quoting, so a path with spaces would be
// split in two. Stderr is folded into stdout because the pipe carries only the latter.
ToolRun RunTool(const std::string& arguments) {
    const std::string command = std::string(ARCWYN_BINARY_DIR "/tools/gestures/arcwyn-gestures ") + arguments + " 2>&1";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    while (const size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    // Closing waits for the tool to end and returns a wait status, not the exit code itself, so
    // the macros below have to unpack it. It comes after reading to the end, since a tool blocked
    // on a full pipe would never finish.
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class GesturesTool : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the process id sets this folder apart, so the tests of one process reuse the path
        // in turn and rely on TearDown to empty it between them.
        dir_ = fs::temp_directory_path() / ("arcwyn_gestures_tool_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "set");
        using Arcwyn::Gestures::Point;
        // Two variants each of two shapes make four templates but only two names, as the reader
        // drops the tilde and number.
        Write("set/Line~1.xml", {{0, 0, 0}, {3, 0, 0}}, "Line~1");
        Write("set/Line~2.xml", {{0, 0, 0}, {3, 0.2f, 0}}, "Line~2");
        Write("set/Vertical_Line~1.xml", {{0, 0, 0}, {0, 3, 0}}, "Vertical_Line~1");
        Write("set/Vertical_Line~2.xml", {{0, 3, 0}, {0.2f, 0, 0}}, "Vertical_Line~2");
        // Kept outside the set folder so that it is not loaded as a template. It rises 3 while
        // moving 0.1 sideways, so Vertical Line is the clear answer.
        Write("drawn.xml", {{1, 1, 0}, {1.1f, 4, 0}}, "");
        std::ofstream(dir_ / "broken.xml") << "<Gesture Name=\"x\"><Point X=\"1\"/></Gesture>";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The assertion leaves only this helper, not the test or SetUp that called it, though the
    // failure is still recorded.
    void Write(const std::string& file, const std::vector<Arcwyn::Gestures::Point>& points, const std::string& name) {
        std::string error;
        ASSERT_TRUE(Arcwyn::Gestures::WriteGestureFile(points, name, (dir_ / file).string(), &error)) << error;
    }
    std::string Path(const std::string& file) const { return (dir_ / file).string(); }

    fs::path dir_;
};

TEST_F(GesturesTool, ClassifiesFilesAgainstAFolder) {
    const ToolRun run = RunTool("classify " + Path("set") + " " + Path("drawn.xml"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("drawn.xml\tVertical Line\t"), std::string::npos) << run.output;
}

TEST_F(GesturesTool, MeasuresConfusionAndRenders) {
    const ToolRun confusion = RunTool("confusion " + Path("set") + " --samples 5 --seed 3");
    EXPECT_EQ(confusion.exitCode, 0) << confusion.output;
    // Five samples for each of the four templates make the 20.
    EXPECT_NE(confusion.output.find("accuracy 100.00% (20 of 20)"), std::string::npos) << confusion.output;

    const ToolRun render = RunTool("render " + Path("drawn.xml") + " " + Path("drawn.png"));
    EXPECT_EQ(render.exitCode, 0) << render.output;
    EXPECT_GT(fs::file_size(Path("drawn.png")), 100u);
}

// The acceptance study on a tiny log of one subject: a table of thresholds and the three levels.
TEST_F(GesturesTool, MeasuresWhichDrawingsCast) {
    // The folders must exist before the log is written, because WriteGestureFile does not create
    // them.
    fs::create_directories(dir_ / "logs/xml_logs/s01/slow");
    Write("logs/xml_logs/s01/slow/v01.xml", {{0, 0, 0}, {50, 100, 0}, {100, 0, 0}}, "v01");
    const ToolRun run = RunTool("acceptance " + Path("set") + " " + Path("logs") + " --samples 3 --seed 2");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("should cast: 1 human drawings of shipped shapes, 16 distorted copies of the 4 templates"),
              std::string::npos)
        << run.output;
    for (const char* row : {"0.8000 ", "strict 0.930", "normal 0.900", "relaxed 0.870", "scribbles rejected: tangle"})
        EXPECT_NE(run.output.find(row), std::string::npos) << row << "\n" << run.output;
}

TEST_F(GesturesTool, BadFilesAndBadUsageExitWithTwo) {
    // The messages are strings built at run time, since many contain the path of this run's
    // folder. Each has to appear somewhere in the output, next to an exit code of exactly 2.
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"classify " + Path("set") + " " + Path("broken.xml"), Path("broken.xml") + ": Point 1 has no Y attribute"},
        {"classify " + Path("set") + " " + Path("missing.xml"), Path("missing.xml") + ": cannot open"},
        {"render " + Path("broken.xml") + " " + Path("x.png"), Path("broken.xml") + ":"},
        {"confusion " + Path("nowhere"), Path("nowhere") + ": not a folder"},
        {"", "no command"},
        {"paint", "unknown command paint"},
        {"classify " + Path("set"), "at least one file"},
        {"confusion " + Path("set") + " --samples", "--samples needs a value"},
        {"confusion " + Path("set") + " --samples many", "--samples wants a whole number"},
        {"confusion " + Path("set") + " --colour red", "unknown option --colour"},
        {"dataset " + Path("set"), "no gesture logs found"},
        {"acceptance " + Path("set"), "needs a template folder and the dataset folder"},
        {"acceptance " + Path("set") + " " + Path("set"), "no gesture logs found"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
    }
    // A broken file in the template folder is named too.
    fs::copy_file(Path("broken.xml"), Path("set/broken.xml"));
    // This runs after the loop because the cases there need a template folder that loads. The
    // drawing itself is good, so the failure can only come from the template.
    const ToolRun run = RunTool("classify " + Path("set") + " " + Path("drawn.xml"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find(Path("set/broken.xml") + ": Point 1 has no Y attribute"), std::string::npos) << run.output;
}

}  // namespace
