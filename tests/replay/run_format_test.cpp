// What a run's recording carries for a replay elsewhere (the game's version, the seed, the data
// folder's files, the screen again after every load), the bounds a recording from anyone is
// read within, the network turned off for a replay, and match ids a replay makes again.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/http.h"
#include "engine/platform/network_capture.h"
#include "engine/platform/prefs.h"
#include "engine/render/screen.h"
#include "engine/replay/run_files.h"
#include "engine/replay/run_recorder.h"
#include "engine/replay/run_script.h"
#include "tests/support/test_support.h"

using namespace engine;

namespace {

// Keeps the lines in the order they come, each closed by a newline. The text is then a script
// ParseRunScript can read, and a search such as "\nseed 77\n" matches a whole line.
class Lines : public RecordingSink {
public:
    void Line(const std::string& line) override { text += line + "\n"; }
    std::string text;
};

// Answers the parser's message, or an empty string when the text was taken. Unless told otherwise
// it applies the bounds for recordings; passing {} gives the looser rules for hand-written
// scripts.
std::string ParseError(const std::string& text, const RunScriptLimits& limits = RunScriptLimits::Recording()) {
    RunScript run;
    std::string error;
    return ParseRunScript(text, run, error, limits) ? "" : error;
}

}  // namespace

TEST(RunFormat, ARecordingFromAnyoneIsReadWithinItsBounds) {
    const std::string head = "version 0a1b\nscene survival\n";
    std::string fingers = head, events = head;
    for (int i = 0; i < 40; ++i) fingers += "frame 3 touch begin " + std::to_string(i) + " 1 1\n";
    for (int i = 0; i < 1001; ++i) events += "frame 3 touch move 0 1 1\n";
    struct Case {
        std::string what, text, error;
    };
    // An empty error marks the one case that must be accepted, and it sits on the edges: the
    // largest 64-bit seed and the highest finger id, 31. Others step just past a bound:
    // 1099511627777 is one more than the longest run. The long line holds 2 << 20 = 2097152
    // letters, twice what a line may hold. In the last case %2F is an escaped slash, so the name
    // would lead out of the folder.
    const std::vector<Case> cases = {
        {"a sound recording", head + "seed 18446744073709551615\nframe 1 touch begin 31 1 1\nframes 600\n", ""},
        {"a wrapping length", head + "frames -1\n", "line 3: 'frames' needs a whole number"},
        {"a signed frame", head + "frame +3 key down A\n", "line 3: expected a frame number after 'frame'"},
        {"a frame past the bound", head + "frame 1099511627777 key down A\n",
         "line 3: frame 1099511627777 is past the longest run taken (1099511627776 frames)"},
        {"too many fingers", fingers, "line 35: finger id 32 is out of range (0 to 31)"},
        {"a negative finger", head + "frame 1 touch begin -1 1 1\n", "line 3: finger id -1 is out of range (0 to 31)"},
        {"too many events in a frame", events, "line 1003: more than 1000 input events at frame 3"},
        {"out of frame order", head + "frame 9 key down A\nframe 8 key up A\n",
         "line 4: frame 8 comes after frame 9: a recording keeps frame order"},
        {"a time", head + "time 1.5 key down A\n", "line 3: a recording's lines name frames, not times"},
        {"a long line", head + "frame 1 text " + std::string(2 << 20, 'x') + "\n",
         "line 3: longer than the 1048576 bytes a line may hold"},
        {"a bad version", "version ABC\n", "line 1: 'version' needs the game's version (lowercase hexadecimal)"},
        {"a file out of the folder", head + "file ..%2Fprefs.json x\n", "line 3: 'file' needs a plain file name and its %-escaped content"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseError(c.text), c.error) << c.what;
    // A hand-written script may list its frames in any order and name times.
    EXPECT_EQ(ParseError(head + "frame 9 key down A\nframe 8 key up A\ntime 1 key down B\n", {}), "");
}

TEST(RunFormat, EveryStartCarriesTheSeedVersionFilesAndScreenOfItsRun) {
    testing_support::TestWorld world;
    WriteFileAtomically(DataFolder() + "/Fireball-1.xml", "<Gesture Name=\"Fireball\"/>\n");
    WriteFileAtomically(DataFolder() + "/notes.txt", "not for the game");
    Prefs::SetInt("matching", 2);
    // Names the files the game reads, so the drawing is carried and notes.txt is not. It stays in
    // scope to the end of the test, because LayOutRunFiles below holds the files to the same list.
    const CarriedFiles drawings{"*.xml"};
    SetGameVersion("00c0ffee");
    Random::Seed(77);
    Screen::SetSize(2400, 1080);
    world.RegisterScene("a", [](World&) {});
    world.RegisterScene("b", [](World&) {});
    Lines lines;
    {
        RunRecorder recorder(world);
        recorder.AddSink(&lines);
        world.LoadSceneNow("a");
        world.Frames(3);
        world.LoadScene("b");
        world.Frames(2);
    }
    // The version is set for the whole process, so it is cleared for the tests that run after this
    // one.
    SetGameVersion("");
    const std::string& t = lines.text;
    // The load is written in the middle of a line, after its frame number, so the search starts at
    // a space and not at a line's start.
    const size_t load = t.find(" load b ");
    ASSERT_NE(load, std::string::npos) << t;
    const std::string afterLoad = t.substr(load);
    // The drawing's content has to fit on one line: its space becomes %20, the equals sign %3D,
    // the quotes %22 and the closing newline %0A, while the angle brackets and slash stay as they
    // are.
    for (const std::string& expected : {std::string("\nseed 77\n"), std::string("\nversion 00c0ffee\n"),
                                        std::string("\nfile Fireball-1.xml <Gesture%20Name%3D%22Fireball%22/>%0A\n"),
                                        std::string("screen 2400 1080 ")}) {
        EXPECT_NE(t.find(expected), std::string::npos) << expected << " at the first start\n" << t;
        // Repeating these facts after the load is what lets a replay start there without the lines
        // that came earlier.
        EXPECT_NE(afterLoad.find(expected), std::string::npos) << expected << " after the load\n" << t;
    }
    EXPECT_NE(afterLoad.find("\nfile prefs.json "), std::string::npos);
    EXPECT_EQ(t.find("notes.txt"), std::string::npos) << "a file the game does not read stays out";

    // Played elsewhere, the files come back in a folder of the replay's own.
    RunScript run;
    std::string error;
    // "frame 3" is seven characters, so stepping back seven from the space before "load" reaches
    // the start of that line. This holds while the frame number has one digit. The script parsed
    // here thus begins at the load, with everything before it cut away.
    ASSERT_TRUE(ParseRunScript(t.substr(t.find(" load b ") - 7), run, error)) << error;
    EXPECT_EQ(run.version, "00c0ffee");
    EXPECT_EQ(run.seed, 77u);
    const std::string elsewhere = testing_support::MakeTempDir("replay-files");
    ASSERT_TRUE(LayOutRunFiles(run, elsewhere, error)) << error;
    std::string drawing;
    EXPECT_TRUE(ReadFile(elsewhere + "/Fireball-1.xml", drawing));
    EXPECT_EQ(drawing, "<Gesture Name=\"Fireball\"/>\n");
    EXPECT_EQ(Prefs::GetInt("matching"), 2);
    // A plain, well-formed name is not enough: it must also match a file the game reads, or the
    // whole layout answers false with the name in the error.
    run.files.emplace_back("notes.txt", "x");
    EXPECT_FALSE(LayOutRunFiles(run, elsewhere, error));
    EXPECT_EQ(error, "the recording carries a file the game does not read: notes.txt");
}

TEST(RunFormat, WithTheNetworkOffRequestsAreKeptNeverSentNorAnswered) {
    testing_support::TestWorld world;
    // Has to be in scope before the first request is made, as it is what keeps requests from going
    // out.
    NetworkCapture capture;
    bool resumed = false;
    struct Sender : ComponentT<Sender> {
        bool* resumed = nullptr;
        Routine Send() {
            WebRequest www = WebRequest::PostForm("http://127.0.0.1:9/add", {{"match_id", "mid1"}, {"score", "12"}});
            co_await www.Send();
            *resumed = true;
        }
    };
    // The component gets a pointer to the test's own flag, which can then be checked without going
    // back to the component.
    world.RegisterScene("s", [&](World& w) { w.CreateObject("sender")->AddComponent<Sender>()->resumed = &resumed; });
    world.LoadSceneNow("s");
    world.Frames(2);
    Sender* sender = world.FindObjectOfType<Sender>();
    sender->StartRoutine(sender->Send());
    world.Frames(600);  // ten seconds: past any deadline of a sent request
    EXPECT_FALSE(resumed) << "a request kept by the capture is never answered";
    ASSERT_EQ(capture.requests().size(), 1u);
    EXPECT_EQ(capture.requests()[0].url, "http://127.0.0.1:9/add");
    EXPECT_EQ(capture.requests()[0].frame, 2u);  // started between frames 2 and 3, it runs at once
    EXPECT_EQ(capture.requests()[0].form, (FormFields{{"match_id", "mid1"}, {"score", "12"}}));
    // A direct call cannot be left waiting as the routine is, so it comes back with a network
    // error. It is captured all the same, which brings the count to two.
    const HttpResponse get = HttpGet("http://127.0.0.1:9/get");
    EXPECT_TRUE(get.networkError);
    EXPECT_EQ(get.error, "the network is off (a replay)");
    EXPECT_EQ(capture.count(), 2u);
}

TEST(RunFormat, ARunWithoutASeedMakesItsMatchIdsAgainFromTheSeedItsRecordingKeeps) {
    if (Random::seeded()) GTEST_SKIP() << "another test of this process seeded the run";
    // Read before any id is drawn, and kept to seed the second round.
    const uint64_t drawnSeed = Random::runSeed();  // the entropy this run took: its recording's seed
    // The two ids are drawn left to right, and the replay must give them in that order. A second
    // id shows that the sequence goes on alike, not just its first value.
    const std::string first = NewGuidHex(), second = NewGuidHex();
    Random::Seed(drawnSeed);  // the replay, seeded from the recording
    EXPECT_EQ(NewGuidHex(), first);
    EXPECT_EQ(NewGuidHex(), second);
}
