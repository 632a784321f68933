// Recording lines: every event and fact a recording holds reads back exactly as it was written.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "engine/core/time.h"
#include "engine/replay/run_script.h"

using namespace engine;

namespace {

// Fills in what touch and mouse events need; the wheel, key and text of other events are set by
// the caller afterwards.
InputEvent Make(InputEvent::Type type, int id = 0, Vec2 p = {}) {
    InputEvent e;
    e.type = type;
    e.id = id;
    e.position = p;
    return e;
}

std::deque<InputEvent> ReadBack(const std::string& text) {
    RunScript run;
    std::string error;
    // ASSERT macros need a function that returns void, so a failed parse is reported here and the
    // function goes on. The caller's size check then stops the test if events are missing.
    EXPECT_TRUE(ParseRunScript(text, run, error)) << error << "\n" << text;
    std::deque<InputEvent> due;
    // The frame given is far past those the test writes, so all events come due in one call.
    run.input.TakeDue(1000000, 0.0, due);
    return due;
}

}  // namespace

TEST(RunScript, EveryEventComesBackBitForBit) {
    using T = InputEvent::Type;
    // These numbers need their full precision: 719.99994 is the float just below 720, and 16777215
    // is 2^24 - 1. A line printed with too few digits would read back as a neighbouring float and
    // fail the exact comparisons below.
    std::vector<InputEvent> events = {
        Make(T::TouchDown, 0, {0.1f, 719.99994f}), Make(T::TouchMove, 3, {1e-7f, -2.5f}),
        Make(T::TouchUp, 0, {1234.5678f, 3.0f}),   Make(T::TouchCancel, 2),
        Make(T::MouseDown, 1, {640, 360}),         Make(T::MouseUp, 2, {0.33333334f, 0.6666667f}),
        Make(T::MouseMove, 0, {16777215.0f, 7.0f}),
    };
    InputEvent wheel = Make(T::Wheel);
    wheel.wheel = -0.3f;
    InputEvent down = Make(T::KeyDown), up = Make(T::KeyUp);
    down.key = KeyCode::LeftArrow;
    up.key = KeyCode::Alpha7;
    events.insert(events.end(), {wheel, down, up});
    // Text that would break a line if written as it is: a # that could pass for a comment, quotes
    // and backslashes, a newline that would split the line, spaces at the ends, and bytes outside
    // plain ASCII.
    for (const char* typed : {"plain", "# not a comment", "say \"hi\" \\ back", "two\nlines\tand\b", " padded ", "héllo \x01"}) {
        InputEvent text = Make(T::Text);
        text.text = typed;
        events.push_back(text);
    }

    std::string script;
    // One event per frame, from frame 10 upwards, so the order read back is the order written and
    // both lists can be compared by index.
    for (size_t i = 0; i < events.size(); ++i) script += RunLine::Event(10 + i, events[i]) + "\n";
    const std::deque<InputEvent> back = ReadBack(script);
    ASSERT_EQ(back.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(RunLine::Event(10 + i, events[i]));
        EXPECT_EQ(back[i].type, events[i].type);
        EXPECT_EQ(back[i].id, events[i].id);
        EXPECT_EQ(back[i].position, events[i].position);
        EXPECT_EQ(back[i].key, events[i].key);
        EXPECT_EQ(back[i].text, events[i].text);
        EXPECT_EQ(back[i].wheel, events[i].wheel);
    }
}

TEST(RunScript, ReadsWhatARecordingHolds) {
    // Frame 900 puts the load between the screen change at 120 and the clock line at 950, so the
    // script keeps its frame order.
    RunAnchor later;
    later.frame = 900;
    const std::string text = "# arcwyn recording\n"
                             "seed 18446744073709551615\n"
                             "scene survival\n" +
                             RunLine::Screen(1, 1280, 720, 96) + "\n" + RunLine::Clock(5, 1798083197969281396ULL) + "\n" +
                             RunLine::Event(7, Make(InputEvent::Type::TouchDown, 0, {5, 6})) + "\n" +
                             RunLine::Check(60, "8dcb2428c0a01110") + "\n" + RunLine::AppPause(61, true) + "\n" +
                             RunLine::AppPause(90, false) + "\n" + RunLine::AppFocus(95, false) + "\n" + RunLine::AppFocus(99, true) +
                             "\n" + RunLine::Screen(120, 2400, 1080, 401.5f) + "\n" +
                             RunLine::Load("Menu", later) + "\n" + RunLine::Clock(950, 7) + "\n" +
                             RunLine::Date(951, "2027-01-02") + "\n" + RunLine::Date(4000, "2028-02-29") + "\n" +
                             RunLine::Frames(18000) + "\n";
    RunScript run;
    std::string error;
    ASSERT_TRUE(ParseRunScript(text, run, error)) << error;
    // The largest 64-bit value: it would not survive a trip through a signed number or a double.
    EXPECT_EQ(run.seed, 18446744073709551615ULL);
    EXPECT_EQ(run.scene, "survival");
    // The "scene" line has already named where the run starts, so the load of "Menu" at frame 900
    // neither replaces "survival" nor leaves an anchor.
    EXPECT_FALSE(run.anchor) << "a load after the start is history";
    EXPECT_EQ(run.frames, 18000u);
    // Clock seeds and dates are kept as bare values in the order they were read, without their
    // frames. The values from after the load join the same queues as the earlier ones.
    EXPECT_EQ(run.clockSeeds, (std::deque<uint64_t>{1798083197969281396ULL, 7}));
    EXPECT_EQ(run.dates, (std::deque<std::string>{"2027-01-02", "2028-02-29"}));
    ASSERT_EQ(run.screens.size(), 2u);
    // Index 0 is the screen the run opened with, at frame 1; this is the change during the run.
    EXPECT_EQ(run.screens[1].frame, 120u);
    EXPECT_EQ(run.screens[1].width, 2400);
    EXPECT_EQ(run.screens[1].height, 1080);
    EXPECT_EQ(run.screens[1].dpi, 401.5f);
    ASSERT_EQ(run.pauses.size(), 2u);
    EXPECT_TRUE(run.pauses[0].paused);
    EXPECT_EQ(run.pauses[1].frame, 90u);
    EXPECT_FALSE(run.pauses[1].paused);
    ASSERT_EQ(run.focuses.size(), 2u) << "looking away is kept apart from the background";
    EXPECT_EQ(run.focuses[0].frame, 95u);
    EXPECT_FALSE(run.focuses[0].focused);
    EXPECT_TRUE(run.focuses[1].focused);
    ASSERT_EQ(run.checks.size(), 1u);
    EXPECT_EQ(run.checks[0].frame, 60u);
    EXPECT_EQ(run.checks[0].digest, "8dcb2428c0a01110");
    // The touch at frame 7 is the only input. Screens, pauses, focus changes and checks went to
    // lists of their own and are not counted here.
    EXPECT_EQ(run.input.pending(), 1u);
}

TEST(RunScript, ARecordingThatBeginsAtALoadStartsThereWithTheClockGeneratorsAndCarriedStateOfThen) {
    TimeState t;
    // Values that rounding would spoil: 72.000000000000014 is the next double above 72. The anchor
    // has to carry them exactly for the comparisons below to hold.
    t.frameCount = 4321;
    t.time = 72.016666666666666;
    t.fixedTime = 72.000000000000014;
    t.unscaledTime = 80.1;
    t.deltaTime = 1.0f / 60.0f;
    t.unscaledDeltaTime = 0.1f;
    Random::Seed(99);
    // These draws move the random state on from where the seed put it, so an anchor that kept just
    // the seed could not pass.
    Random::Range(0, 10);
    Random::FreshSeed();
    NewGuidHex();
    std::string level = "level 3 = \"far\" 100% #1";  // a value with everything a line must escape
    // (The game's own carried state, the journey's level, rides along.)
    const CarriedState carried{"test_level", [&] { return level; }, [&](const std::string& v) { level = v; }};
    const RunAnchor anchor = AnchorOf(t);
    // Counted by name, since other code may have registered carried state of its own.
    ASSERT_EQ(std::count_if(anchor.carried.begin(), anchor.carried.end(), [](const auto& c) { return c.first == "test_level"; }), 1);
    // Differs from the first anchor in its frame alone, which is enough to tell which of the two
    // loads the parser kept.
    RunAnchor other = anchor;
    other.frame = 5000;

    RunScript run;
    std::string error;
    // No "scene" line this time, so the first load is the start of the run and the second is
    // history.
    ASSERT_TRUE(ParseRunScript("seed 99\n" + RunLine::Load("ingamefight", anchor) + "\n" + RunLine::Load("Menu", other) + "\n",
                               run, error))
        << error;
    EXPECT_EQ(run.scene, "ingamefight");
    ASSERT_TRUE(run.anchor);
    EXPECT_EQ(*run.anchor, anchor);

    // Clock, random state and level are all set to something else first, so a match afterwards can
    // only come from ApplyAnchor.
    TimeState restored;
    Random::Seed(1);
    level = "another";
    ApplyAnchor(*run.anchor, restored);
    EXPECT_EQ(level, "level 3 = \"far\" 100% #1");
    // Taking a new anchor from the restored state compares clock, generators and carried values in
    // one go.
    EXPECT_EQ(AnchorOf(restored), anchor);
}

TEST(RunScript, RejectsBadRecordingLinesWithTheirNumber) {
    // Each entry is tried alone after a good first line. The date cases are about the calendar
    // too, not just the form: 2027 is no leap year, so its 29 February is refused, while that of
    // 2028 is accepted in the test above.
    const char* bad[] = {
        "seed x",                          // not a number
        "seed 1 2",                        // two
        "frames",                          // no length
        "scene",                           // no name
        "frame 1 screen 0 720 96",         // no width
        "frame 1 screen 1280 720",         // no dpi
        "frame 1 app sleep",               // neither pause nor resume
        "frame 1 clock",                   // no seed
        "frame 1 check",                   // no digest
        "frame 1 load survival 1.5 2",     // a load without its clock and generators
        "frame 1 load Menu 0 0 0 0 0 1 1 0 0 7 level",   // carried state without its value
        "frame 1 load Menu 0 0 0 0 0 1 1 0 0 7 level=%4", // a broken escape
        "frame 1 date",                    // no date
        "frame 1 date 2027-02-29",         // no such day
        "frame 1 date 27-01-02",           // not YYYY-MM-DD
        "frame 1 text \"no end",           // an open quote
        "frame 1 text \"bad \\q escape\"", // an unknown escape
        "frame 1 text \"one\" two",        // something after the quote
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        RunScript run;
        // Set beforehand to show that a failed parse leaves the caller's script as it was, even
        // though the line before the bad one was good.
        run.scene = "kept";
        std::string error;
        EXPECT_FALSE(ParseRunScript(std::string("seed 5\n") + line + "\n", run, error));
        // The bad line is the second, and the message must begin with that number.
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
        EXPECT_EQ(run.scene, "kept") << "a bad script changes nothing";
    }
}
