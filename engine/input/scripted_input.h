#pragma once
// Input from a script, for tests, headless runs and the autoplay bot. Events are queued for a
// frame (the value of Time::frameCount() in that frame) or for a moment of unscaled time; with
// neither they arrive in the next frame. Calls chain:
//   Input::Script().AtFrame(3).TouchBegin(0, {100, 200}).AtFrame(4).TouchMove(0, {120, 200});
#include <cstdint>
#include <deque>
#include <string>

#include "engine/input/input_event.h"

namespace engine {

class ScriptedInput {
public:
    // Later calls queue for this frame / this time / the next frame.
    ScriptedInput& AtFrame(uint64_t frame);
    ScriptedInput& AtTime(double unscaledSeconds);
    ScriptedInput& NextFrame();

    ScriptedInput& TouchBegin(int fingerId, Vec2 position);
    ScriptedInput& TouchMove(int fingerId, Vec2 position);
    ScriptedInput& TouchEnd(int fingerId, Vec2 position);
    ScriptedInput& TouchCancel(int fingerId);
    ScriptedInput& MouseDown(int button, Vec2 position);
    ScriptedInput& MouseUp(int button, Vec2 position);
    ScriptedInput& MouseMove(Vec2 position);
    ScriptedInput& Wheel(float steps);
    ScriptedInput& KeyDown(KeyCode key);
    ScriptedInput& KeyUp(KeyCode key);
    ScriptedInput& Text(const std::string& utf8);
    ScriptedInput& Push(InputEvent event);

    bool empty() const { return queue_.empty(); }
    size_t pending() const { return queue_.size(); }
    void Clear();
    // Queues every event of `other` with its timing.
    void Append(const ScriptedInput& other);

    // Moves the events due by this frame / time into `out`, in the order they were queued.
    void TakeDue(uint64_t frame, double unscaledTime, std::deque<InputEvent>& out);

private:
    struct Timed {
        InputEvent event;
        enum class When { Next, Frame, Time } when;
        uint64_t frame;
        double time;
    };
    std::deque<Timed> queue_;
    Timed::When when_ = Timed::When::Next;
    uint64_t frame_ = 0;
    double time_ = 0;
};

// Reads an input script (the --input file). One event per line, '#' starts a comment:
//   frame N | time S   then   touch begin|move|end FINGER X Y  |  touch cancel FINGER
//                            mouse down|up BUTTON X Y  |  mouse move X Y  |  mouse wheel STEPS
//                            key down|up NAME  |  text WORDS...
// X and Y are pixels from the bottom-left corner; S is seconds of unscaled time. False with
// `error` ("line 3: ...") on the first bad line; nothing is queued then. A '#' inside
// typed text also starts a comment.
bool ParseInputScript(const std::string& text, ScriptedInput& into, std::string& error);

}  // namespace engine
