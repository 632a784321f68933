// What the page and the running game say to each other: the page asks for the current scene's
// name, where an active object of it (or a button of the immediate-mode GUI, by its text) is on
// the canvas and what a text of it reads (the browser test taps and reads the game's own
// controls), and hands over what the phone's keyboard types (page.js keeps a text field of the
// page focused while the game wants text) and the phone's Back gesture.
#include <emscripten.h>

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/gui.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

std::string g_answer;  // the last answer, valid until the next question

engine::GameObject* Named(const char* name) {
    engine::World* world = engine::World::Current();
    engine::GameObject* object = world ? world->Find(name) : nullptr;
    return object && object->activeInHierarchy() ? object : nullptr;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* arcwyn_scene() {
    const engine::World* world = engine::World::Current();
    g_answer = world ? world->sceneName() : "";
    return g_answer.c_str();
}

// "x y width height" in canvas pixels from the top-left of the named active object, or of the
// immediate-mode GUI's button "gui:TEXT"; "" without one.
extern "C" EMSCRIPTEN_KEEPALIVE const char* arcwyn_screen_rect(const char* name) {
    g_answer.clear();
    const std::string wanted = name;
    engine::Rect r;
    if (wanted.rfind("gui:", 0) == 0) {
        const auto& elements = engine::Gui::lastPass();
        const auto button = std::find_if(elements.begin(), elements.end(), [&](const engine::Gui::Element& e) {
            return e.kind == engine::Gui::Element::Kind::Button && e.text == wanted.substr(4);
        });
        if (button == elements.end()) return g_answer.c_str();
        r = button->rect;
    } else if (engine::GameObject* object = Named(name)) {
        r = engine::ScreenRectOf(*object);
        r.y = static_cast<float>(engine::Screen::height()) - r.yMax();
    } else {
        return g_answer.c_str();
    }
    g_answer = std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " + std::to_string(r.height);
    return g_answer.c_str();
}

// The text of the named active object (or of its first text below it); "" without one.
extern "C" EMSCRIPTEN_KEEPALIVE const char* arcwyn_text(const char* name) {
    g_answer.clear();
    if (engine::GameObject* object = Named(name))
        if (const auto* text = object->GetComponentInChildren<engine::Text>()) g_answer = text->text;
    return g_answer.c_str();
}

// Text from the phone's keyboard, as if typed on the game's keyboard; "\b" deletes a character.
extern "C" EMSCRIPTEN_KEEPALIVE void arcwyn_type_text(const char* text) {
    engine::InputEvent event;
    event.type = engine::InputEvent::Type::Text;
    event.text = text;
    engine::Input::Feed(std::move(event));
}

// The phone's Back gesture: the Escape key, as the desktop build gets it from a phone's back
// button (a fight opens or closes its pause panel).
extern "C" EMSCRIPTEN_KEEPALIVE void arcwyn_press_back() {
    for (const auto type : {engine::InputEvent::Type::KeyDown, engine::InputEvent::Type::KeyUp}) {
        engine::InputEvent event;
        event.type = type;
        event.key = engine::KeyCode::Escape;
        engine::Input::Feed(std::move(event));
    }
}
