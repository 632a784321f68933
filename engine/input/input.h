#pragma once
// The input of the current frame: touches, mouse, keys and typed text. Raw events (from the
// window or from the script) are gathered between frames and fixed once per frame in the
// engine's input phase (Input::FixFrame), so every component sees the same state in a frame.
// A touch never doubles as a mouse click.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_event.h"
#include "engine/input/key_code.h"
#include "engine/input/scripted_input.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};       // pixels, origin bottom-left
    Vec2 deltaPosition{};  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

namespace Input {

int touchCount();
// The i-th touch of this frame (a default touch when out of range).
Touch GetTouch(int index);
const std::vector<Touch>& touches();

Vec3 mousePosition();
bool mousePresent();  // a mouse has moved or clicked in this run
bool GetMouseButtonDown(int button);  // pressed this frame
bool GetMouseButton(int button);      // held
bool GetMouseButtonUp(int button);    // released this frame
Vec2 mouseScrollDelta();              // wheel steps this frame (y positive away from the user)

bool GetKeyDown(KeyCode key);
bool GetKey(KeyCode key);
bool GetKeyUp(KeyCode key);
bool anyKeyDown();  // any key or mouse button pressed this frame
// UTF-8 text typed this frame; a held Backspace adds "\b" for each repeat.
const std::string& inputString();
// "Horizontal": -1 for A or the left arrow, +1 for D or the right arrow, 0 for both or none.
// "Vertical": S / down arrow and W / up arrow. Other names give 0.
float GetAxisRaw(std::string_view axis);

// The scripted source; its events join the window's.
ScriptedInput& Script();
// Raw events from the window backend, delivered at the next FixFrame.
void Feed(InputEvent event);
// While set, fed events go to `to` instead (a viewer watching a recorded run takes the
// player's touches for its own controls; the run plays only its recorded input). Null ends it.
void SetFeedRedirect(std::function<void(const InputEvent&)> to);
// Fixes the state for a frame: phases advance, due script events and fed events apply.
void FixFrame(uint64_t frame, double unscaledTime);
// Hears, in every FixFrame, the events that arrived for it (due script events, then fed
// events, in the order they apply), before they apply. Events held back from an earlier
// frame are not heard again. A recording of them, played back as a script at the same
// frames, gives the same input.
void SetArrivalListener(std::function<void(uint64_t frame, const std::deque<InputEvent>& arrived)> listener);
// The on-screen keyboard: the UI asks for it while a text field has focus (true) and lets it
// go once none has (false); the window listens and shows or hides it (tests listen in its
// place).
void RequestTextInput(bool wanted);
void SetTextInputListener(std::function<void(bool wanted)> listener);
// Forgets every state and queued event (tests, scene-independent restarts); the listeners stay.
void Reset();

}  // namespace Input

}  // namespace engine
