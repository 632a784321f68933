#pragma once
// Turns SDL events into the engine's input events. Mouse events that SDL synthesises from
// touches are dropped (a touch must not also click); finger ids are small numbers handed out
// in order of touch and reused once a finger is up. Positions become pixels from the
// bottom-left of the drawable area.
#include <cstdint>
#include <map>
#include <optional>

#include "engine/input/input_event.h"

union SDL_Event;

namespace engine {

class SdlInput {
public:
    // `pointScale`: drawable pixels per window point (high-DPI displays); `size`: drawable pixels.
    std::optional<InputEvent> Translate(const SDL_Event& event, Vec2 pointScale, Vec2 size);
    // The SDL key code as one of ours (KeyCode::None when we have no such key).
    static KeyCode KeyFromSdl(int sdlKey);

private:
    int FingerId(int64_t sdlFinger, bool allocate);
    void ReleaseFinger(int64_t sdlFinger);
    std::map<int64_t, int> fingers_;
};

}  // namespace engine
