/*
 * Collects raw input from the window and from a script and turns it into one consistent snapshot
 * per frame. The state sits behind S(): Feed and the script queue events, FixFrame clears what
 * belonged to the previous frame and passes the queued events through Apply, and the query
 * functions read the result. An event that would hide an earlier one of the same frame goes to
 * `carried` and is tried first in the next FixFrame.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <set>

#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace engine::Input {

namespace {

constexpr int kButtons = 3;
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

// For buttons and keys, `held` lasts from press to release, while `down` and `up` last one frame.
// Apply keeps `down` and `up` of the same button or key from being set together, so a frame shows
// a press or a release but not both.
struct State {
    std::vector<Touch> touches;
    Vec2 mouse{};
    bool mousePresent = false;
    std::array<bool, kButtons> held{}, down{}, up{};
    std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
    std::string text;
    Vec2 scroll{};
    std::deque<InputEvent> fed;
    std::deque<InputEvent> carried;  // held back to the next frame (see Apply)
    ScriptedInput script;
    std::function<void(uint64_t, const std::deque<InputEvent>&)> arrivalListener;
    std::function<void(bool)> textInputListener;
    std::function<void(const InputEvent&)> feedRedirect;
};

State& S() {
    static State state;
    return state;
}

const ProcessReset kResetInput{"input", [] { Reset(); }};

Touch* FindTouch(int id) {
    for (Touch& t : S().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

bool ValidButton(int b) { return b >= 0 && b < kButtons; }
// Clamps instead of rejecting, so a key code past the end lands in the last slot and cannot index
// outside the arrays.
size_t KeyIndex(KeyCode k) { return std::min(static_cast<size_t>(k), kKeys - 1); }

// Applies one event; false when it must wait for the next frame because it would undo, in
// the same frame, what an earlier event did (a tap that begins and ends between two frames
// still shows Began in one frame and Ended in the next).
bool Apply(const InputEvent& e) {
    State& s = S();
    using T = InputEvent::Type;
    switch (e.type) {
        case T::TouchDown: {
            Touch* t = FindTouch(e.id);
            // The ended touch stays listed until the next FixFrame removes it, so a new touch with
            // the same finger id has to wait for that. A second TouchDown for a finger that is
            // still down is dropped.
            if (t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)) return false;
            if (!t) s.touches.push_back({e.id, e.position, {}, TouchPhase::Began});
            return true;
        }
        case T::TouchMove: {
            Touch* t = FindTouch(e.id);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
            if (t->phase == TouchPhase::Began) return false;  // Began reports where the finger came down
            // Adds up, because several moves can apply in one frame: x going 10, 14, 20 gives a
            // delta of 4 + 6 = 10.
            t->deltaPosition = t->deltaPosition + (e.position - t->position);
            t->position = e.position;
            t->phase = TouchPhase::Moved;
            return true;
        }
        case T::TouchUp:
        case T::TouchCancel: {
            Touch* t = FindTouch(e.id);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
            // A tap whose down and up both arrive for frame 5 shows Began in 5 and Ended in 6, and
            // is gone in 7.
            if (t->phase == TouchPhase::Began) return false;
            // A cancel keeps the last known position, since its event need not carry one
            // (ScriptedInput::TouchCancel passes zero).
            if (e.type == T::TouchUp) {
                t->deltaPosition = t->deltaPosition + (e.position - t->position);
                t->position = e.position;
            }
            t->phase = e.type == T::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        }
        case T::MouseDown:
            if (!ValidButton(e.id)) return true;
            if (s.up[e.id]) return false;
            s.mouse = e.position;
            s.mousePresent = true;
            // A repeated press of a held button moves the pointer but does not raise `down` again.
            if (!s.held[e.id]) s.held[e.id] = s.down[e.id] = true;
            return true;
        case T::MouseUp:
            if (!ValidButton(e.id)) return true;
            if (s.down[e.id]) return false;
            s.mouse = e.position;
            if (s.held[e.id]) {
                s.held[e.id] = false;
                s.up[e.id] = true;
            }
            return true;
        case T::MouseMove:
            // The frame of a press or release reports where it happened; later moves wait.
            for (int b = 0; b < kButtons; ++b)
                if (s.down[b] || s.up[b]) return false;
            s.mouse = e.position;
            s.mousePresent = true;
            return true;
        case T::Wheel:
            s.scroll.y += e.wheel;
            return true;
        case T::KeyDown: {
            const size_t k = KeyIndex(e.key);
            if (s.keyUp[k]) return false;
            if (!s.keyHeld[k]) s.keyHeld[k] = s.keyDown[k] = true;  // ignores key repeat
            return true;
        }
        case T::KeyUp: {
            const size_t k = KeyIndex(e.key);
            if (s.keyDown[k]) return false;
            if (s.keyHeld[k]) {
                s.keyHeld[k] = false;
                s.keyUp[k] = true;
            }
            return true;
        }
        case T::Text:
            s.text += e.text;
            return true;
    }
    return true;
}

// Names the queue an event must stay in order with. Touches count up from 1000 by finger id and
// keys count down from -1000, which keeps them apart from each other and from text and the mouse.
// All buttons, moves and the wheel share one channel, so a wheel step also waits behind a
// held-back click.
long Channel(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::TouchDown: case T::TouchMove: case T::TouchUp: case T::TouchCancel:
            return 1000 + e.id;
        case T::KeyDown: case T::KeyUp:
            return -1000 - static_cast<long>(e.key);
        case T::Text:
            return -2;
        default:
            return -1;  // the mouse
    }
}

}  // namespace

int touchCount() { return static_cast<int>(S().touches.size()); }

// Returns a copy. The default touch given for a bad index has finger id 0 and phase Began, so it
// looks like a real one; compare the index with touchCount() first.
Touch GetTouch(int index) {
    const auto& t = S().touches;
    return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}

const std::vector<Touch>& touches() { return S().touches; }

Vec3 mousePosition() { return {S().mouse.x, S().mouse.y, 0}; }
bool mousePresent() { return S().mousePresent; }
bool GetMouseButtonDown(int b) { return ValidButton(b) && S().down[b]; }
bool GetMouseButton(int b) { return ValidButton(b) && S().held[b]; }
bool GetMouseButtonUp(int b) { return ValidButton(b) && S().up[b]; }
Vec2 mouseScrollDelta() { return S().scroll; }

bool GetKeyDown(KeyCode k) { return S().keyDown[KeyIndex(k)]; }
bool GetKey(KeyCode k) { return S().keyHeld[KeyIndex(k)]; }
bool GetKeyUp(KeyCode k) { return S().keyUp[KeyIndex(k)]; }

bool anyKeyDown() {
    const State& s = S();
    // Slot 0 is left out of the search, so a press recorded there does not count as a key.
    return std::any_of(s.keyDown.begin() + 1, s.keyDown.end(), [](bool b) { return b; }) ||
           std::any_of(s.down.begin(), s.down.end(), [](bool b) { return b; });
}

const std::string& inputString() { return S().text; }

float GetAxisRaw(std::string_view axis) {
    auto pair = [](KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
        const bool neg = GetKey(neg1) || GetKey(neg2), pos = GetKey(pos1) || GetKey(pos2);
        // Opposite keys cancel: with both held this is 1 - 1 = 0.
        return static_cast<float>(pos) - static_cast<float>(neg);
    };
    if (axis == "Horizontal") return pair(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
    if (axis == "Vertical") return pair(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
    return 0.0f;
}

ScriptedInput& Script() { return S().script; }

void Feed(InputEvent event) {
    // A redirected event is handed over at once, during this call, and does not enter the queue;
    // events queued earlier still apply at the next FixFrame.
    if (S().feedRedirect) return S().feedRedirect(event);
    S().fed.push_back(std::move(event));
}

void SetFeedRedirect(std::function<void(const InputEvent&)> to) { S().feedRedirect = std::move(to); }

void FixFrame(uint64_t frame, double unscaledTime) {
    State& s = S();
    // Ended and canceled touches have been visible for one whole frame by now. This must come
    // before the phases are reset below, which would turn them into Stationary touches that stay
    // forever.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    s.down.fill(false);
    s.up.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.text.clear();
    s.scroll = {};

    std::deque<InputEvent> arrived;
    s.script.TakeDue(frame, unscaledTime, arrived);
    for (InputEvent& e : s.fed) arrived.push_back(std::move(e));
    // Emptied before the listener runs, so anything the listener feeds is kept for the next frame.
    s.fed.clear();
    if (s.arrivalListener && !arrived.empty()) s.arrivalListener(frame, arrived);
    std::deque<InputEvent> events;
    // Held-back events are older than the new arrivals and go first. The swap also leaves
    // `carried` empty for the loop below to refill.
    events.swap(s.carried);
    for (InputEvent& e : arrived) events.push_back(std::move(e));
    // Once an event waits, later events of the same finger, of the mouse or of the same key
    // wait too, so no device sees its events out of order.
    std::set<long> waiting;
    // With down, up, down of one finger in a single frame, the first down applies and the up
    // waits. The second down must then wait untried, because Apply would drop it as a duplicate of
    // the touch that is still down.
    for (InputEvent& e : events) {
        const long channel = Channel(e);
        if (waiting.count(channel) || !Apply(e)) {
            waiting.insert(channel);
            s.carried.push_back(std::move(e));
        }
    }
}

void SetArrivalListener(std::function<void(uint64_t, const std::deque<InputEvent>&)> listener) {
    S().arrivalListener = std::move(listener);
}

void RequestTextInput(bool wanted) {
    if (S().textInputListener) S().textInputListener(wanted);
}

void SetTextInputListener(std::function<void(bool)> listener) { S().textInputListener = std::move(listener); }

// The listeners belong to whoever records the run and to the window, and the redirect to the
// viewer, not to the input state.
void Reset() {
    // Replacing the whole State would destroy the three callbacks, so they are moved out first and
    // put back afterwards.
    auto listener = std::move(S().arrivalListener);
    auto textInput = std::move(S().textInputListener);
    auto redirect = std::move(S().feedRedirect);
    S() = State{};
    S().arrivalListener = std::move(listener);
    S().textInputListener = std::move(textInput);
    S().feedRedirect = std::move(redirect);
}

}  // namespace engine::Input
