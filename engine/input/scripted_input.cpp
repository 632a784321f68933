#include "engine/input/scripted_input.h"

#include <sstream>
#include <vector>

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
    queue_.push_back({std::move(event), when_, frame_, time_});
    return *this;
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
    queue_.insert(queue_.end(), other.queue_.begin(), other.queue_.end());
}

void ScriptedInput::Clear() {
    queue_.clear();
    when_ = Timed::When::Next;
}

void ScriptedInput::TakeDue(uint64_t frame, double unscaledTime, std::deque<InputEvent>& out) {
    // Stable: events keep their queued order, also across kinds of timing.
    std::deque<Timed> later;
    for (Timed& t : queue_) {
        const bool due = t.when == Timed::When::Next || (t.when == Timed::When::Frame && t.frame <= frame) ||
                         (t.when == Timed::When::Time && t.time <= unscaledTime + 1e-9);
        if (due)
            out.push_back(std::move(t.event));
        else
            later.push_back(std::move(t));
    }
    queue_.swap(later);
}

namespace {

bool ParseLine(const std::string& line, ScriptedInput& into, std::string& why) {
    std::istringstream in(line);
    std::string when, device, action;
    in >> when;
    if (when == "frame") {
        long long frame = -1;
        if (!(in >> frame) || frame < 0) return why = "expected a frame number after 'frame'", false;
        into.AtFrame(static_cast<uint64_t>(frame));
    } else if (when == "time") {
        double seconds = -1;
        if (!(in >> seconds) || seconds < 0) return why = "expected seconds after 'time'", false;
        into.AtTime(seconds);
    } else {
        return why = "a line starts with 'frame N' or 'time S', not '" + when + "'", false;
    }
    in >> device;
    auto point = [&](Vec2& p) { return static_cast<bool>(in >> p.x >> p.y); };
    if (device == "text") {
        std::string rest;
        std::getline(in, rest);
        const size_t start = rest.find_first_not_of(' ');
        if (start == std::string::npos) return why = "'text' needs the text to type", false;
        into.Text(rest.substr(start));
        return true;
    }
    in >> action;
    if (device == "touch") {
        int id = 0;
        Vec2 p;
        if (!(in >> id)) return why = "touch needs a finger id", false;
        if (action == "cancel") return into.TouchCancel(id), true;
        if (!point(p)) return why = "touch " + action + " needs FINGER X Y", false;
        if (action == "begin") return into.TouchBegin(id, p), true;
        if (action == "move") return into.TouchMove(id, p), true;
        if (action == "end") return into.TouchEnd(id, p), true;
        return why = "unknown touch action '" + action + "'", false;
    }
    if (device == "mouse") {
        Vec2 p;
        if (action == "move") return point(p) ? (into.MouseMove(p), true) : (why = "mouse move needs X Y", false);
        if (action == "wheel") {
            float steps = 0;
            return (in >> steps) ? (into.Wheel(steps), true) : (why = "mouse wheel needs STEPS", false);
        }
        int button = 0;
        if (!(in >> button) || button < 0 || button > 2 || !point(p))
            return why = "mouse " + action + " needs BUTTON (0-2) X Y", false;
        if (action == "down") return into.MouseDown(button, p), true;
        if (action == "up") return into.MouseUp(button, p), true;
        return why = "unknown mouse action '" + action + "'", false;
    }
    if (device == "key") {
        std::string name;
        in >> name;
        const auto key = KeyFromName(name);
        if (!key) return why = "unknown key '" + name + "'", false;
        if (action == "down") return into.KeyDown(*key), true;
        if (action == "up") return into.KeyUp(*key), true;
        return why = "unknown key action '" + action + "'", false;
    }
    return why = "unknown device '" + device + "' (touch, mouse, key or text)", false;
}

}  // namespace

bool ParseInputScript(const std::string& text, ScriptedInput& into, std::string& error) {
    ScriptedInput parsed;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        std::string why;
        if (!ParseLine(line, parsed, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    into.Append(parsed);
    return true;
}

}  // namespace engine
