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
    // When every queued event waits for a frame, puts them in the order of their frames (events of
    // one frame keep theirs), so that each frame takes its own from the front.
    void SortByFrame();

    // Moves the events due by this frame / time into `out`, in the order they were queued.
    void TakeDue(uint64_t frame, double unscaledTime, std::deque<InputEvent>& out);

private:
    struct Timed {
        InputEvent event;
        enum class When { Next, Frame, Time } when;
        uint64_t frame;
        double time;
    };
    void Queue(Timed t);

    std::deque<Timed> queue_;
    // While every queued event waits for a frame, in the order of the frames (a recording),
    // the due ones are all at the front.
    bool frameOrdered_ = true;
    uint64_t lastQueuedFrame_ = 0;
    Timed::When when_ = Timed::When::Next;
    uint64_t frame_ = 0;
    double time_ = 0;
};

// Scripts are read from text by ParseRunScript (engine/replay/run_script.h).

}  // namespace engine
