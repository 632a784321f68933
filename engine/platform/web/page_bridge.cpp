// What the page and the running game say to each other: the page asks for the current scene's
// name and where an active object of it is on the canvas (the browser test taps the game's own
// buttons by name), and hands over what the phone's keyboard types (page.js keeps a text field
// of the page focused while the game wants text).
#include <emscripten.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"

namespace {
std::string g_answer;  // the last answer, valid until the next question
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* arcwyn_scene() {
    const engine::World* world = engine::World::Current();
    g_answer = world ? world->sceneName() : "";
    return g_answer.c_str();
}

// "x y width height" in canvas pixels from the top-left; "" without such an active object.
extern "C" EMSCRIPTEN_KEEPALIVE const char* arcwyn_screen_rect(const char* name) {
    engine::World* world = engine::World::Current();
    engine::GameObject* object = world ? world->Find(name) : nullptr;
    g_answer.clear();
    if (!object || !object->activeInHierarchy()) return g_answer.c_str();
    const engine::Rect r = engine::ScreenRectOf(*object);
    const float top = static_cast<float>(engine::Screen::height()) - r.yMax();
    g_answer = std::to_string(r.x) + " " + std::to_string(top) + " " + std::to_string(r.width) + " " + std::to_string(r.height);
    return g_answer.c_str();
}

// Text from the phone's keyboard, as if typed on the game's keyboard; "\b" deletes a character.
extern "C" EMSCRIPTEN_KEEPALIVE void arcwyn_type_text(const char* text) {
    engine::InputEvent event;
    event.type = engine::InputEvent::Type::Text;
    event.text = text;
    engine::Input::Feed(std::move(event));
}
