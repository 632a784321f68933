/*
 * Queues scripted input events with the moment each is due and hands them over when FixFrame calls
 * TakeDue. AtFrame, AtTime and NextFrame set a timing that sticks: every event pushed afterwards
 * gets it until another of them, or Clear, changes it. Queue tracks whether the events are already
 * in frame order, which lets TakeDue pop from the front instead of scanning the whole queue.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>


namespace engine {

ScriptedInput& ScriptedInput::AtFrame(uint64_t frame) {
    when_ = Timed::When::Frame;
    frame_ = frame;
    return *this;
}

ScriptedInput& ScriptedInput::AtTime(double seconds) {
    when_ = Timed::When::Time;
    time_ = seconds;
    return *this;
}

ScriptedInput& ScriptedInput::NextFrame() {
    when_ = Timed::When::Next;
    return *this;
}

namespace {
InputEvent Event(InputEvent::Type type, int id = 0, Vec2 position = {}) {
    InputEvent e;
    e.type = type;
    e.id = id;
    e.position = position;
    return e;
}
}  // namespace

ScriptedInput& ScriptedInput::Push(InputEvent event) {
    Queue({std::move(event), when_, frame_, time_});
    return *this;
}

void ScriptedInput::Queue(Timed t) {
    // An empty queue is trivially in order, so the fast path becomes available again even after
    // mixed timings.
    if (queue_.empty()) {
        frameOrdered_ = true;
        lastQueuedFrame_ = 0;
    }
    // Equal frames keep the order: 3, 5, 5 stays ordered, while 3, 5, 4 does not. Once lost, the
    // order returns only through SortByFrame or an emptied queue.
    if (t.when != Timed::When::Frame || t.frame < lastQueuedFrame_) frameOrdered_ = false;
    else lastQueuedFrame_ = t.frame;
    queue_.push_back(std::move(t));
}

ScriptedInput& ScriptedInput::TouchBegin(int id, Vec2 p) { return Push(Event(InputEvent::Type::TouchDown, id, p)); }
ScriptedInput& ScriptedInput::TouchMove(int id, Vec2 p) { return Push(Event(InputEvent::Type::TouchMove, id, p)); }
ScriptedInput& ScriptedInput::TouchEnd(int id, Vec2 p) { return Push(Event(InputEvent::Type::TouchUp, id, p)); }
ScriptedInput& ScriptedInput::TouchCancel(int id) { return Push(Event(InputEvent::Type::TouchCancel, id, {})); }
ScriptedInput& ScriptedInput::MouseDown(int b, Vec2 p) { return Push(Event(InputEvent::Type::MouseDown, b, p)); }
ScriptedInput& ScriptedInput::MouseUp(int b, Vec2 p) { return Push(Event(InputEvent::Type::MouseUp, b, p)); }
ScriptedInput& ScriptedInput::MouseMove(Vec2 p) { return Push(Event(InputEvent::Type::MouseMove, 0, p)); }

ScriptedInput& ScriptedInput::Wheel(float steps) {
    InputEvent e = Event(InputEvent::Type::Wheel);
    e.wheel = steps;
    return Push(e);
}

ScriptedInput& ScriptedInput::KeyDown(KeyCode key) {
    InputEvent e = Event(InputEvent::Type::KeyDown);
    e.key = key;
    return Push(e);
}

ScriptedInput& ScriptedInput::KeyUp(KeyCode key) {
    InputEvent e = Event(InputEvent::Type::KeyUp);
    e.key = key;
    return Push(e);
}

ScriptedInput& ScriptedInput::Text(const std::string& utf8) {
    InputEvent e = Event(InputEvent::Type::Text);
    e.text = utf8;
    return Push(e);
}

void ScriptedInput::Append(const ScriptedInput& other) {
    // Goes through Queue rather than Push, so the events keep their own timing and this script's
    // current one is left as it was.
    for (const Timed& t : other.queue_) Queue(t);
}

void ScriptedInput::SortByFrame() {
    if (frameOrdered_) return;
    // Events due at a time or in the next frame have no frame to compare, so a single one leaves
    // the queue unsorted.
    for (const Timed& t : queue_)
        if (t.when != Timed::When::Frame) return;
    std::stable_sort(queue_.begin(), queue_.end(), [](const Timed& a, const Timed& b) { return a.frame < b.frame; });
    frameOrdered_ = true;
    lastQueuedFrame_ = queue_.empty() ? 0 : queue_.back().frame;
}

void ScriptedInput::Clear() {
    queue_.clear();
    when_ = Timed::When::Next;
}

void ScriptedInput::TakeDue(uint64_t frame, double unscaledTime, std::deque<InputEvent>& out) {
    if (frameOrdered_) {
        // An event whose frame has already passed is still delivered, at the first call after it.
        for (; !queue_.empty() && queue_.front().frame <= frame; queue_.pop_front()) out.push_back(std::move(queue_.front().event));
        return;
    }
    // Stable: events keep their queued order, also across kinds of timing.
    std::deque<Timed> later;
    for (Timed& t : queue_) {
        // The tolerance absorbs rounding in a summed clock: ten steps of 0.1 add up to slightly
        // less than 1.0, yet an event for 1.0 is due then.
        const bool due = t.when == Timed::When::Next || (t.when == Timed::When::Frame && t.frame <= frame) ||
                         (t.when == Timed::When::Time && t.time <= unscaledTime + 1e-9);
        if (due)
            out.push_back(std::move(t.event));
        else
            later.push_back(std::move(t));
    }
    queue_.swap(later);
}

}  // namespace engine
