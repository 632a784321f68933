/*
 * Reads the text of a run script into a RunScript and writes the same lines back, so the parsers
 * above and the RunLine builders below must change together. ParseRunScript cuts the text into
 * lines and hands each to ParseLine, which branches on the first word; frame lines pass TakeFrame
 * and then go to ParseFrameFact or ParseEvent. ParseState carries the counts that span lines.
 * AnchorOf and ApplyAnchor copy the clock, the generators and the carried state out of and back
 * into the running engine, for a recording that begins at a later scene load.
 */
#include "engine/replay/run_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/wall_clock.h"
#include "engine/input/key_code.h"

namespace engine {

namespace {

// Floats and doubles in as many digits as bring them back bit for bit.
std::string F(float v) {
    // Nine significant digits tell any two floats apart: 0.1f is written as 0.100000001 and reads
    // back as the same float. With fewer, a replay would drift from its recording. The longest
    // result, such as -1.17549435e-38, fits the buffer with room to spare.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// The same for doubles, which need 17 digits: 0.1 becomes 0.10000000000000001. A value has to be
// written by the function of its own type, or digits are lost.
std::string D(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// The inverse of Unquote: each escape written here must be known there. A raw line break would end
// the line in the middle of the text, so control characters are escaped; bytes from 0x80 up pass
// unchanged, which keeps UTF-8 text readable.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        // Plain char may be signed. A UTF-8 byte such as 0xC3 would then be negative, count as
        // less than 0x20 and be escaped as a control character.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            default:
                // Two digits each time, since Unquote takes two characters after the 'x': byte
                // 0x1b becomes \x1b.
                if (c < 0x20 || c == 0x7f) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\x%02x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

// Reads a quoted text from the start of `s`; false if it is not well formed.
bool Unquote(const std::string& s, std::string& out) {
    if (s.empty() || s[0] != '"') return false;
    out.clear();
    size_t i = 1;
    // Stops at the closing quote. An escaped quote does not end the text, because the body steps
    // over the character after a backslash.
    for (; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // A backslash as the last character has nothing to escape.
        if (++i >= s.size()) return false;
        switch (s[i]) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'b': out += '\b'; break;
            case '"': case '\\': out += s[i]; break;
            case 'x': {
                // Here `i` stands on the 'x', so the digits are at i + 1 and i + 2. After they are
                // read `i` moves to the second one, and the loop's own step goes past it.
                if (i + 2 >= s.size()) return false;
                unsigned value = 0;
                if (std::sscanf(s.substr(i + 1, 2).c_str(), "%2x", &value) != 1) return false;
                out += static_cast<char>(value);
                i += 2;
                break;
            }
            // An unknown escape is an error rather than literal text: "\q" makes the whole line
            // fail.
            default: return false;
        }
    }
    // If the loop ran to the end there was no closing quote. After the quote blanks and tabs are
    // allowed, anything else is refused.
    return i < s.size() && s.find_first_not_of(" \t", i + 1) == std::string::npos;
}

// Cuts a comment: '#' outside a quoted text.
void StripComment(std::string& line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        // Inside quotes a backslash takes the next character with it, so an escaped quote does not
        // end the quoted part: in "a\"#b" the '#' is kept. In an unquoted text it cuts: text a#b
        // becomes text a.
        if (quoted && line[i] == '\\') ++i;
        else if (line[i] == '"') quoted = !quoted;
        else if (line[i] == '#' && !quoted) {
            line.erase(i);
            return;
        }
    }
}

// A whole number in decimal digits only (no sign: "-1" would wrap), at most `most`.
bool WholeNumber(const std::string& word, uint64_t most, uint64_t& out) {
    // UINT64_MAX, 18446744073709551615, has 20 digits, so a longer word is refused at once. A
    // 20-digit word above it is caught by from_chars, which reports it as out of range.
    if (word.empty() || word.size() > 20 || word.find_first_not_of("0123456789") != std::string::npos) return false;
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc{} || end != word.data() + word.size() || value > most) return false;
    // Set on success alone: after a refusal the caller's value is as it was.
    out = value;
    return true;
}

// What the parse has seen so far, for the limits that span lines.
struct ParseState {
    // A reference: the limits must live as long as the state does, which holds for the one
    // ParseRunScript makes for each call.
    const RunScriptLimits& limits;
    int starts = 0;             // scene and load lines: what follows the first belongs to it
    uint64_t lastFrame = 0;     // the latest frame a line named
    size_t eventsAtFrame = 0;   // input events at lastFrame
    bool timed = false;         // a 'time S' line was seen
};

// Reads what follows the device word and appends one event to `into`, at the frame or time the
// caller set just before. On failure the comma expressions store the reason in `why` and return
// false in one statement.
bool ParseEvent(std::istringstream& in, const std::string& device, ScriptedInput& into, std::string& why,
                const RunScriptLimits& limits) {
    std::string action;
    auto point = [&](Vec2& p) { return static_cast<bool>(in >> p.x >> p.y); };
    // Text comes before the action word is read, because everything after the device is what gets
    // typed: text hi there types both words and the blank between them.
    if (device == "text") {
        std::string rest;
        std::getline(in, rest);
        const size_t start = rest.find_first_not_of(' ');
        if (start == std::string::npos) return why = "'text' needs the text to type", false;
        rest.erase(0, start);
        // Without an opening quote the rest is taken as it stands, backslashes included. With one,
        // it must be well formed to its end.
        if (rest[0] != '"') return into.Text(rest), true;
        std::string text;
        if (!Unquote(rest, text)) return why = "a quoted text needs its closing quote and known escapes", false;
        return into.Text(text), true;
    }
    in >> action;
    if (device == "touch") {
        int id = 0;
        Vec2 p;
        if (!(in >> id)) return why = "touch needs a finger id", false;
        if (id < 0 || id > limits.maxFingerId)
            return why = "finger id " + std::to_string(id) + " is out of range (0 to " + std::to_string(limits.maxFingerId) + ")", false;
        // A cancelled touch has no position, so it returns before the point is read;
        // RunLine::Event writes none for it either.
        if (action == "cancel") return into.TouchCancel(id), true;
        if (!point(p)) return why = "touch " + action + " needs FINGER X Y", false;
        if (action == "begin") return into.TouchBegin(id, p), true;
        if (action == "move") return into.TouchMove(id, p), true;
        if (action == "end") return into.TouchEnd(id, p), true;
        return why = "unknown touch action '" + action + "'", false;
    }
    if (device == "mouse") {
        Vec2 p;
        // Moves and wheel steps have no button, so both are settled before one is read.
        if (action == "move") return point(p) ? (into.MouseMove(p), true) : (why = "mouse move needs X Y", false);
        if (action == "wheel") {
            float steps = 0;
            return (in >> steps) ? (into.Wheel(steps), true) : (why = "mouse wheel needs STEPS", false);
        }
        int button = 0;
        // The order of these tests is the order of the words on the line: the button has to be
        // read before the point.
        if (!(in >> button) || button < 0 || button > 2 || !point(p))
            return why = "mouse " + action + " needs BUTTON (0-2) X Y", false;
        if (action == "down") return into.MouseDown(button, p), true;
        if (action == "up") return into.MouseUp(button, p), true;
        return why = "unknown mouse action '" + action + "'", false;
    }
    if (device == "key") {
        std::string name;
        in >> name;
        // The name must be one that KeyName writes for recorded keys, or a recording's own key
        // lines would be refused.
        const auto key = KeyFromName(name);
        if (!key) return why = "unknown key '" + name + "'", false;
        if (action == "down") return into.KeyDown(*key), true;
        if (action == "up") return into.KeyUp(*key), true;
        return why = "unknown key action '" + action + "'", false;
    }
    return why = "unknown device '" + device + "' (touch, mouse, key or text)", false;
}

// A carried value in a word: '%', blanks, '=', '#', '"' and control bytes as %XX.
std::string Escaped(const std::string& v) {
    std::string out;
    for (const char ch : v) {
        const auto c = static_cast<unsigned char>(ch);
        // The reader splits a line at blanks, takes '=' as the end of a carried name, '#' as a
        // comment and '"' as the start of a quoted part, so none of them may stand in a value as
        // they are. '%' is escaped too, to tell a real one from an escape: "a=b 5%" becomes
        // a%3Db%205%25.
        if (c <= 0x20 || c == 0x7f || c == '%' || c == '=' || c == '#' || c == '"') {
            // Room for '%', two digits and the terminator.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out;
}

// Undoes Escaped. An empty word gives an empty value; on false, `out` may hold the part read so
// far.
bool Unescaped(const std::string& word, std::string& out) {
    out.clear();
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            out += word[i];
            continue;
        }
        auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
        // Both digits are checked first, so that stoi cannot throw on them. For "%3" the index 0 +
        // 2 reaches the size 2 and the word is refused; "%3D" passes and gives '='.
        if (i + 2 >= word.size() || !hex(word[i + 1]) || !hex(word[i + 2])) return false;
        out += static_cast<char>(std::stoi(word.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return true;
}

// The numbers have no names on the line, so their order here must match that in RunLine::Load.
// Whatever follows them is read as name=value words, which may be absent.
bool ParseLoad(std::istringstream& in, uint64_t frame, std::string& scene, RunAnchor& a) {
    a.frame = frame;
    Random::State& r = a.random;
    if (!(in >> scene >> a.time >> a.fixedTime >> a.unscaledTime >> a.deltaTime >> a.unscaledDeltaTime >>
          r.sharedState >> r.sharedIncrement >> r.freshDrawn >> r.guidsDrawn >> a.nextInstanceId))
        return false;
    for (std::string word; in >> word;) {
        const size_t eq = word.find('=');
        std::string value;
        // The first '=' is the separator, since those inside a value are escaped. An empty name is
        // refused, an empty value is accepted.
        if (eq == std::string::npos || eq == 0 || !Unescaped(word.substr(eq + 1), value)) return false;
        a.carried.emplace_back(word.substr(0, eq), value);
    }
    return true;
}

// What happens at a frame besides input.
bool ParseFrameFact(std::istringstream& in, const std::string& what, uint64_t frame, RunScript& into, std::string& why) {
    if (what == "date") {
        std::string date;
        if (!(in >> date) || !WallClock::DayNumber(date)) return why = "date needs YYYY-MM-DD", false;
        // Kept without its frame, as the clock seeds are: the replayer queues both and they are
        // used in the order of their lines.
        into.dates.push_back(date);
    } else if (what == "clock") {
        uint64_t seed = 0;
        if (!(in >> seed)) return why = "clock needs the seed", false;
        into.clockSeeds.push_back(seed);
    } else if (what == "check") {
        std::string digest;
        if (!(in >> digest)) return why = "check needs the digest", false;
        into.checks.push_back({frame, digest});
    } else if (what == "screen") {
        // The size and density must be above zero. The density test is negated so that NaN, which
        // compares false with everything, would fail it as well.
        RunScript::ScreenSize s{frame, 0, 0, 0};
        if (!(in >> s.width >> s.height >> s.dpi) || s.width <= 0 || s.height <= 0 || !(s.dpi > 0))
            return why = "screen needs WIDTH HEIGHT DPI", false;
        into.screens.push_back(s);
    } else if (what == "app") {
        std::string state;
        in >> state;
        if (state == "pause" || state == "resume") into.pauses.push_back({frame, state == "pause"});
        else if (state == "blur" || state == "focus") into.focuses.push_back({frame, state == "focus"});
        else return why = "app needs 'pause', 'resume', 'blur' or 'focus'", false;
    } else if (what == "load") {
        std::string scene;
        RunAnchor anchor;
        if (!ParseLoad(in, frame, scene, anchor)) return why = "load needs NAME, the clock and the generators", false;
        // Only a load that starts the recording tells where to begin; later ones say at which
        // frame the run loaded its scenes (a load may have waited for the scene's files).
        if (into.scene.empty()) {
            into.scene = scene;
            into.anchor = anchor;
        } else {
            into.loads.push_back({frame, scene});
        }
    }
    return true;
}

// Must name the same words that ParseFrameFact handles. One listed here alone would be accepted
// and dropped; one handled there alone would reach ParseEvent and be refused as an unknown device.
bool IsFrameFact(const std::string& word) {
    return word == "clock" || word == "date" || word == "check" || word == "screen" || word == "app" || word == "load";
}

// A file a recording carries: a plain name in the data folder, no folders, nothing hidden.
bool IsCarriedFileName(const std::string& name) {
    // The test for a leading dot also rules out "." and "..".
    if (name.empty() || name.size() > 255 || name[0] == '.') return false;
    for (const char c : name) {
        // Both kinds of slash are refused on every platform, so a recording's names are judged
        // alike wherever it is played. Bytes from 0x80 up pass, which allows UTF-8 names.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f || c == '/' || c == '\\') return false;
    }
    return true;
}

// A frame line's frame, within the limits and, for a recording, in frame order.
bool TakeFrame(const std::string& word, ParseState& state, uint64_t& frame, std::string& why) {
    if (!WholeNumber(word, UINT64_MAX, frame)) return why = "expected a frame number after 'frame'", false;
    if (frame > state.limits.maxFrame)
        return why = "frame " + word + " is past the longest run taken (" + std::to_string(state.limits.maxFrame) + " frames)", false;
    // The same frame again is fine, as one frame may have many lines: 7, 7, 9 passes, 7, 9, 8
    // fails at 8.
    if (state.limits.frameOrder && frame < state.lastFrame)
        return why = "frame " + word + " comes after frame " + std::to_string(state.lastFrame) + ": a recording keeps frame order", false;
    // In a recording frames can only rise, so another number means a new frame and its events are
    // counted from zero.
    if (frame != state.lastFrame) state.eventsAtFrame = 0;
    state.lastFrame = std::max(state.lastFrame, frame);
    return true;
}

bool ParseLine(const std::string& line, RunScript& into, std::string& why, ParseState& state) {
    std::istringstream in(line);
    std::string when;
    in >> when;
    // True before the first start and up to the second. In scene A, seed 7, load B, seed 9, the
    // last line is met with two starts counted: it is checked for form but not stored, and the
    // seed stays 7.
    const bool ofFirstStart = state.starts <= 1;
    if (when == "seed" || when == "frames") {
        std::string word, extra;
        uint64_t n = 0;
        // A seed takes 64 bits; the length is judged by whoever plays it ("too long").
        const uint64_t most = when == "seed" ? UINT64_MAX : uint64_t{1} << 62;
        // The last test refuses a further word, so "seed 12 34" is an error and not a seed of 12.
        if (!(in >> word) || !WholeNumber(word, most, n) || (in >> extra))
            return why = "'" + when + "' needs a whole number", false;
        // The length belongs to the whole run and not to one start, so it is taken wherever it
        // stands, and the last such line counts.
        if (when == "frames") into.frames = n;
        else if (ofFirstStart) into.seed = n;
        return true;
    }
    if (when == "version") {
        std::string hash, extra;
        if (!(in >> hash) || hash.size() > 64 || hash.find_first_not_of("0123456789abcdef") != std::string::npos || (in >> extra))
            return why = "'version' needs the game's version (lowercase hexadecimal)", false;
        if (ofFirstStart) into.version = hash;
        return true;
    }
    if (when == "file") {
        std::string word, value, name, content, extra;
        // The name is checked after its escapes are undone: a slash written as %2F is still found
        // and refused.
        if (!(in >> word >> value) || !Unescaped(word, name) || !IsCarriedFileName(name) || !Unescaped(value, content) ||
            (in >> extra))
            return why = "'file' needs a plain file name and its %-escaped content", false;
        // The recorder writes the files again after every scene load. Those of later starts are
        // neither stored nor counted against the limit on files.
        if (!ofFirstStart) return true;
        if (into.files.size() >= state.limits.maxFiles)
            return why = "more than " + std::to_string(state.limits.maxFiles) + " files", false;
        into.files.emplace_back(name, std::move(content));
        return true;
    }
    if (when == "scene") {
        std::string name;
        if (!(in >> name)) return why = "'scene' needs a scene name", false;
        // Counted even when the name is not taken, because the seed, version and files after it
        // belong to this later start.
        ++state.starts;
        if (into.scene.empty()) into.scene = name;
        return true;
    }
    if (when == "frame") {
        std::string word;
        uint64_t frame = 0;
        if (!(in >> word)) return why = "expected a frame number after 'frame'", false;
        if (!TakeFrame(word, state, frame, why)) return false;
        // Sets the moment for the event that ParseEvent may append, so it has to come before that
        // call.
        into.input.AtFrame(frame);
        std::string device;
        in >> device;
        // Counted on this line, before the lines that describe the load are read, so that those
        // after a second start are told apart from the first one's.
        if (device == "load") ++state.starts;
        if (IsFrameFact(device)) return ParseFrameFact(in, device, frame, into, why);
        // Frame facts have returned by now, so input alone counts. With a limit of 1000, the
        // 1001st event of a frame is refused.
        if (++state.eventsAtFrame > state.limits.maxEventsPerFrame)
            return why = "more than " + std::to_string(state.limits.maxEventsPerFrame) + " input events at frame " + word, false;
        return ParseEvent(in, device, into.input, why, state.limits);
    }
    if (when == "time") {
        if (state.limits.frameOrder) return why = "a recording's lines name frames, not times", false;
        // Starts below zero; the negated test refuses negative numbers and would refuse NaN too.
        double seconds = -1;
        if (!(in >> seconds) || !(seconds >= 0)) return why = "expected seconds after 'time'", false;
        // One such line anywhere makes ParseRunScript skip the sort by frame, and the events stay
        // in the order they were listed.
        state.timed = true;
        into.input.AtTime(seconds);
        std::string device;
        in >> device;
        return ParseEvent(in, device, into.input, why, state.limits);
    }
    return why = "a line starts with 'frame N', 'time S', 'seed', 'version', 'scene', 'file' or 'frames', not '" + when + "'", false;
}

}  // namespace

RunScriptLimits RunScriptLimits::Recording() {
    RunScriptLimits limits;
    // 32 << 20 is 33554432 bytes. The limits not set here keep their defaults.
    limits.maxBytes = size_t{32} << 20;
    // A phone reports a handful of fingers and a frame's events are one move each at most.
    limits.maxEventsPerFrame = 1000;
    // Besides holding frames to rising order, this makes ParseLine refuse 'time' lines.
    limits.frameOrder = true;
    return limits;
}

// `into` is replaced as a whole on success and left alone on failure, when `error` gives the line,
// counted from 1, and the reason. An empty text is a valid, empty script.
bool ParseRunScript(const std::string& text, RunScript& into, std::string& error, const RunScriptLimits& limits) {
    if (text.size() > limits.maxBytes) {
        error = "line 1: the script is larger than the " + std::to_string(limits.maxBytes) + " bytes taken";
        return false;
    }
    RunScript parsed;
    ParseState state{limits};
    int number = 0;
    for (size_t at = 0; at < text.size();) {
        // Counted before blank lines and comments are skipped, so that the number in an error
        // matches the one an editor shows.
        ++number;
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        // Measured before it is copied: a line of 100 MB is refused without being read into one.
        if (end - at > limits.maxLineBytes) {
            error = "line " + std::to_string(number) + ": longer than the " + std::to_string(limits.maxLineBytes) + " bytes a line may hold";
            return false;
        }
        std::string line = text.substr(at, end - at);
        // Moved on before any `continue`, or a blank line would loop forever. For a last line
        // without a line break this is one past the size, which ends the loop.
        at = end + 1;
        StripComment(line);
        // Text with CRLF line ends leaves a '\r' here. Most words are split at it like at a blank,
        // but an unquoted text would type it, and a quoted one would be refused for what follows
        // its closing quote.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        std::string why;
        if (!ParseLine(line, parsed, why, state)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    // Events listed out of frame order are put in order once, so that every frame takes its own
    // from the front instead of searching them all (hand-written scripts; recordings keep order).
    if (!state.timed) parsed.input.SortByFrame();
    into = std::move(parsed);
    return true;
}

namespace RunLine {

// These builders return a line without a line break. ParseLine has to accept what they write.
std::string Seed(uint64_t seed) { return "seed " + std::to_string(seed); }
std::string Version(const std::string& hash) { return "version " + hash; }
// The name is written as it is and read back as one word, so it must hold no blanks.
std::string Scene(const std::string& name) { return "scene " + name; }
// Both parts are escaped, which makes each a single word, even a content of many lines.
std::string File(const std::string& name, const std::string& content) {
    return "file " + Escaped(name) + " " + Escaped(content);
}
std::string Frames(uint64_t frames) { return "frames " + std::to_string(frames); }

// Mirrors ParseEvent: a finger 0 put down at (100.5, 40) in frame 12 gives "frame 12 touch begin 0
// 100.5 40".
std::string Event(uint64_t frame, const InputEvent& e) {
    using T = InputEvent::Type;
    const std::string at = "frame " + std::to_string(frame) + " ";
    const std::string xy = F(e.position.x) + " " + F(e.position.y);
    // The finger for touches, the button for mouse presses and releases.
    const std::string id = std::to_string(e.id);
    switch (e.type) {
        case T::TouchDown: return at + "touch begin " + id + " " + xy;
        case T::TouchMove: return at + "touch move " + id + " " + xy;
        case T::TouchUp: return at + "touch end " + id + " " + xy;
        case T::TouchCancel: return at + "touch cancel " + id;
        case T::MouseDown: return at + "mouse down " + id + " " + xy;
        case T::MouseUp: return at + "mouse up " + id + " " + xy;
        case T::MouseMove: return at + "mouse move " + xy;
        case T::Wheel: return at + "mouse wheel " + F(e.wheel);
        case T::KeyDown: return at + "key down " + std::string(KeyName(e.key));
        case T::KeyUp: return at + "key up " + std::string(KeyName(e.key));
        // Quoted even when it need not be, so that leading blanks and '#' come back as they were
        // typed.
        case T::Text: return at + "text " + Quoted(e.text);
    }
    return at + "# an event of an unknown kind";
}

std::string Screen(uint64_t frame, int width, int height, float dpi) {
    return "frame " + std::to_string(frame) + " screen " + std::to_string(width) + " " + std::to_string(height) + " " + F(dpi);
}

// The words here and in AppFocus are those ParseFrameFact turns back into flags: pause and focus
// give true, resume and blur give false.
std::string AppPause(uint64_t frame, bool paused) {
    return "frame " + std::to_string(frame) + (paused ? " app pause" : " app resume");
}

std::string AppFocus(uint64_t frame, bool focused) {
    return "frame " + std::to_string(frame) + (focused ? " app focus" : " app blur");
}

std::string Clock(uint64_t frame, uint64_t seed) {
    return "frame " + std::to_string(frame) + " clock " + std::to_string(seed);
}

std::string Date(uint64_t frame, const std::string& date) { return "frame " + std::to_string(frame) + " date " + date; }

std::string Check(uint64_t frame, const std::string& digest) {
    return "frame " + std::to_string(frame) + " check " + digest;
}

// Writes the fields in the order ParseLoad reads them, the clock first, then the generators and
// the next instance id. The three times are doubles and take D, the two deltas take F.
std::string Load(const std::string& scene, const RunAnchor& a) {
    const Random::State& r = a.random;
    return "frame " + std::to_string(a.frame) + " load " + scene + " " + D(a.time) + " " + D(a.fixedTime) + " " +
           D(a.unscaledTime) + " " + F(a.deltaTime) + " " + F(a.unscaledDeltaTime) + " " +
           std::to_string(r.sharedState) + " " + std::to_string(r.sharedIncrement) + " " +
           std::to_string(r.freshDrawn) + " " + std::to_string(r.guidsDrawn) + " " + std::to_string(a.nextInstanceId) +
           [&] {
               std::string carried;
               // The value is escaped but the name is not, so a carried name must be free of
               // blanks, '=', '#' and quotes.
               for (const auto& [name, value] : a.carried) carried += " " + name + "=" + Escaped(value);
               return carried;
           }();
}

}  // namespace RunLine

namespace {
// One for the whole process. While it is empty the recorder writes no version line.
std::string g_gameVersion;
}

void SetGameVersion(std::string hash) { g_gameVersion = std::move(hash); }
const std::string& GameVersion() { return g_gameVersion; }

// The values are given by position, so they must follow the order of RunAnchor's fields. Besides
// the clock passed in, this reads the engine's shared state at the moment of the call, so it has
// to run before the new scene draws random numbers or takes instance ids.
RunAnchor AnchorOf(const TimeState& t) {
    return {t.frameCount, t.time, t.fixedTime, t.unscaledTime, t.deltaTime, t.unscaledDeltaTime, Random::Save(),
            Object::NextInstanceId(), CarriedState::SaveAll()};
}

// The reverse of AnchorOf, and it overwrites state shared by the whole engine. The replayer calls
// it before the scene is loaded, so that the scene's objects get the ids and random numbers they
// had. With a frame of 500 restored, the next frame to run is 501.
void ApplyAnchor(const RunAnchor& a, TimeState& t) {
    t.frameCount = a.frame;
    t.time = a.time;
    t.fixedTime = a.fixedTime;
    t.unscaledTime = a.unscaledTime;
    t.deltaTime = a.deltaTime;
    t.unscaledDeltaTime = a.unscaledDeltaTime;
    Random::Restore(a.random);
    Object::SetNextInstanceId(a.nextInstanceId);
    CarriedState::RestoreAll(a.carried);
}

}  // namespace engine
