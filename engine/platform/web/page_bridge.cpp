// The page's questions to the game and what it hands over, as page.js calls them; the game's
// answers are engine/ui/page_answers.cpp (see engine/platform/page_bridge.h).
#include <emscripten.h>

#include <string>

#include "engine/platform/page_bridge.h"

namespace {

std::string g_answer;  // the last answer, valid until the next question

const char* Answer(const std::function<std::string()>& answer) {
    g_answer = answer ? answer() : "";
    return g_answer.c_str();
}

const char* Answer(const std::function<std::string(const std::string&)>& answer, const char* name) {
    g_answer = answer ? answer(name) : "";
    return g_answer.c_str();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* arcwyn_scene() { return Answer(engine::CurrentPageAnswers().sceneName); }

// "x y width height" in canvas pixels from the top-left of the named active object, or of the
// immediate-mode GUI's button "gui:TEXT"; "" without one.
extern "C" EMSCRIPTEN_KEEPALIVE const char* arcwyn_screen_rect(const char* name) {
    return Answer(engine::CurrentPageAnswers().screenRect, name);
}

// The text of the named active object (or of its first text below it); "" without one.
extern "C" EMSCRIPTEN_KEEPALIVE const char* arcwyn_text(const char* name) {
    return Answer(engine::CurrentPageAnswers().text, name);
}

// Text from the phone's keyboard, as if typed on the game's keyboard; "\b" deletes a character.
extern "C" EMSCRIPTEN_KEEPALIVE void arcwyn_type_text(const char* text) {
    if (const auto& type = engine::CurrentPageAnswers().typeText) type(text);
}

// "width height" of the picture in game pixels (the page scales the canvas to the screen).
extern "C" EMSCRIPTEN_KEEPALIVE const char* arcwyn_screen_size() { return Answer(engine::CurrentPageAnswers().screenSize); }

// The game time in seconds, which a paused fight holds still.
extern "C" EMSCRIPTEN_KEEPALIVE const char* arcwyn_game_time() { return Answer(engine::CurrentPageAnswers().gameTime); }

// The phone's Back gesture (a fight opens or closes its pause panel).
extern "C" EMSCRIPTEN_KEEPALIVE void arcwyn_press_back() {
    if (const auto& press = engine::CurrentPageAnswers().pressBack) press();
}
