/*
 * Feeds scripted touches, mouse events and keys into a test world and checks what game code can
 * poll on each frame. Events queued through Input::Script() wait for their frame or time, and a
 * world step then turns the due ones into the state that Input reports. Watcher records that state
 * from inside an update, while other tests read Input directly after a step. The last two tests
 * leave the world out and check the text form of a script: parsing, the order events come due, and
 * errors.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "engine/replay/run_script.h"
#include "engine/ui/presentation.h"
#include "tests/support/test_support.h"

using namespace engine;

namespace {

// presentation is built on world, so world has to be declared first; it is then also destroyed
// last.
struct InputTest : ::testing::Test {
    testing_support::TestWorld world;
    Presentation presentation{world};
};

// Records what game code sees in OnUpdate, frame by frame.
class Watcher : public ComponentT<Watcher> {
public:
    std::vector<std::vector<TouchPhase>> phases;
    std::vector<bool> mouseDown, mouseHeld, mouseUp;
    // Adds one entry to each list per update, so the lists line up by index and index 0 is the
    // first frame watched.
    void OnUpdate() override {
        std::vector<TouchPhase> now;
        for (int i = 0; i < Input::touchCount(); ++i) now.push_back(Input::GetTouch(i).phase);
        phases.push_back(now);
        mouseDown.push_back(Input::GetMouseButtonDown(0));
        mouseHeld.push_back(Input::GetMouseButton(0));
        mouseUp.push_back(Input::GetMouseButtonUp(0));
    }
};

using P = TouchPhase;

}  // namespace

TEST_F(InputTest, ScriptedTouchGoesThroughEveryPhaseOnItsFrames) {
    auto* w = world.CreateObject("w")->AddComponent<Watcher>();
    Input::Script()
        .AtFrame(2).TouchBegin(3, {100, 100})
        .AtFrame(3).TouchMove(3, {110, 100})
        .AtFrame(5).TouchEnd(3, {110, 100});
    world.Frames(7);
    // Frame 4 has no event for the finger, so the held touch reads Stationary. Ended shows on
    // frame 5 only, and from frame 6 the touch is gone.
    const std::vector<std::vector<P>> expected = {{}, {P::Began}, {P::Moved}, {P::Stationary}, {P::Ended}, {}, {}};
    EXPECT_EQ(w->phases, expected);
}

TEST_F(InputTest, TouchPositionAndDeltaAndIdAreReported) {
    Input::Script().TouchBegin(7, {10, 20}).NextFrame();
    world.Step(1 / 60.0f);
    Input::Script().TouchMove(7, {15, 28});
    world.Step(1 / 60.0f);
    ASSERT_EQ(Input::touchCount(), 1);
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 7);
    EXPECT_EQ(t.position, (Vec2{15, 28}));
    // The delta is measured from the previous frame's position: 15 - 10 = 5 and 28 - 20 = 8.
    EXPECT_EQ(t.deltaPosition, (Vec2{5, 8}));
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range reads as a default touch
}

TEST_F(InputTest, ATapWithinOneFrameStillShowsBeganThenEnded) {
    auto* w = world.CreateObject("w")->AddComponent<Watcher>();
    // All four events are due on frame 1, but the end and the release are held over to frame 2.
    // Without that, code that polls once a frame could miss the tap.
    Input::Script().AtFrame(1).TouchBegin(0, {5, 5}).TouchEnd(0, {5, 5}).MouseDown(0, {1, 1}).MouseUp(0, {1, 1});
    world.Frames(3);
    const std::vector<std::vector<P>> expected = {{P::Began}, {P::Ended}, {}};
    EXPECT_EQ(w->phases, expected);
    EXPECT_EQ(w->mouseDown, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(w->mouseUp, (std::vector<bool>{false, true, false}));
}

TEST_F(InputTest, MouseDownOnlyOnItsFirstFrame) {
    auto* w = world.CreateObject("w")->AddComponent<Watcher>();
    Input::Script().AtFrame(2).MouseDown(0, {50, 60}).AtFrame(5).MouseUp(0, {50, 60});
    world.Frames(6);
    EXPECT_EQ(w->mouseDown, (std::vector<bool>{false, true, false, false, false, false}));
    // Held covers the press frame but not the release frame: down on 2, held on 2 to 4, up on 5.
    EXPECT_EQ(w->mouseHeld, (std::vector<bool>{false, true, true, true, false, false}));
    EXPECT_EQ(w->mouseUp, (std::vector<bool>{false, false, false, false, true, false}));
    EXPECT_EQ(Input::mousePosition(), (Vec3{50, 60, 0}));
    EXPECT_EQ(Input::touchCount(), 0);  // a click is never a touch
}

TEST_F(InputTest, APressOrReleaseFrameReportsWhereItHappened) {
    // All five events are due at once but spread over three steps. The first stops at the press
    // (100), the second takes the move to 120 and stops at the release (130), and the third takes
    // the last move (400).
    Input::Script().MouseMove({5, 5}).MouseDown(0, {100, 100}).MouseMove({120, 100}).MouseUp(0, {130, 100}).MouseMove({400, 0});
    world.Step(1 / 60.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vec3{100, 100, 0}));
    world.Step(1 / 60.0f);  // the move that waited, then the release where it happened
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), (Vec3{130, 100, 0}));
    world.Step(1 / 60.0f);
    EXPECT_EQ(Input::mousePosition(), (Vec3{400, 0, 0}));

    // A finger that lands and slides within one frame: Began where it landed, then Moved.
    Input::Script().TouchBegin(2, {10, 10}).TouchMove(2, {30, 10}).TouchMove(2, {50, 10});
    world.Step(1 / 60.0f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{10, 10}));
    world.Step(1 / 60.0f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{50, 10}));
    // Both waiting moves land in this one frame, so the delta spans them: 50 - 10 = 40.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{40, 0}));
}

TEST_F(InputTest, KeysAxisAndTimedEvents) {
    Input::Script().AtTime(0.05).KeyDown(KeyCode::A).AtTime(0.1).KeyDown(KeyCode::RightArrow);
    // One step reaches only about 0.017 s, short of the 0.05 s key.
    world.Step(1 / 60.0f);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    world.Frames(2);  // 0.05 s reached on the third frame
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    // Six frames in all reach 0.1 s, when the right arrow goes down too; -1 and +1 then cancel
    // out.
    world.Frames(3);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);  // both ways held
    Input::Script().KeyUp(KeyCode::A);
    world.Step(1 / 60.0f);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_EQ(Input::GetAxisRaw("Unknown"), 0.0f);
}

TEST(InputScript, ParsesEveryKindOfLine) {
    RunScript run;
    std::string error;
    ASSERT_TRUE(ParseRunScript("# a tap and a word\n"
                                 "frame 1 touch begin 0 100 200\n"
                                 "frame 2 touch end 0 100 200   # lifted\n"
                                 "time 0.5 mouse down 0 10 20\r\n"
                                 "time 0.6 mouse up 0 10 20\n"
                                 "frame 3 mouse move 5 5\n"
                                 "frame 3 mouse wheel -2\n"
                                 "frame 4 key down space\n"
                                 "frame 4 touch cancel 1\n"
                                 "frame 5 text héllo wörld\n\n",
                                 run, error))
        << error;
    ScriptedInput& script = run.input;
    // Nine event lines were given; the comment line and the blank line add nothing, and the \r\n
    // ending and the trailing comment do no harm.
    EXPECT_EQ(script.pending(), 9u);
    std::deque<InputEvent> due;
    // Frame 2 at time 0 releases just the two touches; the timed mouse lines stay pending although
    // they come before later frame lines.
    script.TakeDue(2, 0.0, due);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].type, InputEvent::Type::TouchDown);
    EXPECT_EQ(due[0].position, (Vec2{100, 200}));
    due.clear();
    script.TakeDue(5, 1.0, due);
    ASSERT_EQ(due.size(), 7u);
    // The remaining events keep the order of the file: two timed mouse lines, two lines for frame
    // 3, then the key at index 4.
    EXPECT_EQ(due[4].key, KeyCode::Space);
    EXPECT_EQ(due.back().text, "héllo wörld");
}

TEST(InputScript, RejectsBadLinesWithTheirNumber) {
    const char* bad[] = {
        "touch begin 0 1 2",            // no timing
        "frame x touch begin 0 1 2",    // bad frame
        "frame 1 touch begin 0 1",      // missing Y
        "frame 1 touch wiggle 0 1 2",   // unknown action
        "frame 1 mouse down 7 1 2",     // no such button
        "frame 1 key down Hyper",       // unknown key
        "frame 1 joystick up",          // unknown device
        "time -1 key down A",           // negative time
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        RunScript run;
        std::string error;
        EXPECT_FALSE(ParseRunScript(std::string("frame 1 key down A\n") + line + "\n", run, error));
        // rfind from position 0 can match only at the start, so this checks that the message
        // begins with the line number.
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
        EXPECT_TRUE(run.input.empty());
    }
}
