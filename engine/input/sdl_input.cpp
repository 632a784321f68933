/*
 * Translates one SDL event at a time into at most one engine event; no value means that the event
 * is ignored. The map from SDL fingers to small ids is the sole state kept between calls: a finger
 * going down adds an entry and its release removes it, so the events of a touch must all pass
 * through the same object in order.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

namespace engine {

KeyCode SdlInput::KeyFromSdl(int k) {
    // Works by offset, so the letters, digits and function keys must be consecutive in KeyCode
    // too: SDLK_c is 2 past SDLK_a and becomes the value of A plus 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE: return KeyCode::Space;
        // Return and the keypad's Enter become one key, so letting go of either one releases it.
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back button
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

// Gives the id of a known finger; for an unknown one it takes a new id, or returns -1 when it may
// not allocate.
int SdlInput::FingerId(int64_t sdlFinger, bool allocate) {
    if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    int id = 0;
    // Finds the lowest free id. With 0 and 2 in use, 0 is taken and 1 is free; the break leaves
    // before the increment, so the result is 1.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [f, used] : fingers_) taken = taken || used == id;
        if (!taken) break;
    }
    fingers_[sdlFinger] = id;
    return id;
}

void SdlInput::ReleaseFinger(int64_t sdlFinger) { fingers_.erase(sdlFinger); }

std::optional<InputEvent> SdlInput::Translate(const SDL_Event& ev, Vec2 scale, Vec2 size) {
    using T = InputEvent::Type;
    InputEvent out;
    // Scales window points to pixels and flips y. With scale 2 and a drawable height of 1200, the
    // point (100, 50) becomes (200, 1100).
    auto fromPoints = [&](float x, float y) { return Vec2{x * scale.x, size.y - y * scale.y}; };
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            const int b = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1
                          : ev.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            // Extra buttons have no id in the engine and are dropped.
            if (b < 0) return std::nullopt;
            out.type = ev.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
            out.id = b;
            out.position = fromPoints(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
            return out;
        }
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            out.type = T::MouseMove;
            out.position = fromPoints(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
            return out;
        case SDL_MOUSEWHEEL:
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            out.type = T::Wheel;
            // SDL negates the values when the system's scrolling is flipped; multiplying by -1
            // restores the direction. The precise value may be a fraction of a step.
            out.wheel = ev.wheel.preciseY * (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            return out;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int64_t finger = static_cast<int64_t>(ev.tfinger.fingerId);
            // Only a press may allocate. A motion or release of a finger whose press was not seen
            // gets -1 and is dropped.
            const int id = FingerId(finger, ev.type == SDL_FINGERDOWN);
            if (id < 0) return std::nullopt;
            out.type = ev.type == SDL_FINGERDOWN ? T::TouchDown : ev.type == SDL_FINGERUP ? T::TouchUp : T::TouchMove;
            out.id = id;
            // Finger positions are fractions of the window.
            out.position = {ev.tfinger.x * size.x, (1.0f - ev.tfinger.y) * size.y};
            // The id is free for the next finger from here on. If that finger presses in the same
            // frame, Input holds the press back until the ended touch has been shown.
            if (ev.type == SDL_FINGERUP) ReleaseFinger(finger);
            return out;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Key repeats are dropped, as the key already counts as held.
            if (ev.key.repeat) {
                // A held Backspace keeps deleting in text fields, as typed text "\b".
                if (ev.type != SDL_KEYDOWN || ev.key.keysym.sym != SDLK_BACKSPACE) return std::nullopt;
                out.type = T::Text;
                out.text = "\b";
                return out;
            }
            const KeyCode key = KeyFromSdl(ev.key.keysym.sym);
            if (key == KeyCode::None) return std::nullopt;
            out.type = ev.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
            out.key = key;
            return out;
        }
        case SDL_TEXTINPUT:
            out.type = T::Text;
            out.text = ev.text.text;
            return out;
        default:
            return std::nullopt;
    }
}

}  // namespace engine
