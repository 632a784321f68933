#include "engine/ui/page_answers.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/gui.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

GameObject* Named(const std::string& name) {
    World* world = World::Current();
    GameObject* object = world ? world->Find(name) : nullptr;
    return object && object->activeInHierarchy() ? object : nullptr;
}

std::string SceneName() {
    const World* world = World::Current();
    return world ? world->sceneName() : "";
}

// Of the named active object, or of the immediate-mode GUI's button "gui:TEXT".
std::string ScreenRect(const std::string& wanted) {
    Rect r;
    if (wanted.rfind("gui:", 0) == 0) {
        const auto& elements = Gui::lastPass();
        const auto button = std::find_if(elements.begin(), elements.end(), [&](const Gui::Element& e) {
            return e.kind == Gui::Element::Kind::Button && e.text == wanted.substr(4);
        });
        if (button == elements.end()) return "";
        r = button->rect;
    } else if (GameObject* object = Named(wanted)) {
        r = ScreenRectOf(*object);
        r.y = static_cast<float>(Screen::height()) - r.yMax();
    } else {
        return "";
    }
    return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " + std::to_string(r.height);
}

// The text of the named active object, or of its first text below it.
std::string TextOf(const std::string& name) {
    if (GameObject* object = Named(name))
        if (const auto* text = object->GetComponentInChildren<Text>()) return text->text;
    return "";
}

// As if typed on the game's keyboard; "\b" deletes a character.
void TypeText(const std::string& text) {
    InputEvent event;
    event.type = InputEvent::Type::Text;
    event.text = text;
    Input::Feed(std::move(event));
}

// The Escape key, as the desktop build gets it from a phone's back button.
void PressBack() {
    for (const auto type : {InputEvent::Type::KeyDown, InputEvent::Type::KeyUp}) {
        InputEvent event;
        event.type = type;
        event.key = KeyCode::Escape;
        Input::Feed(std::move(event));
    }
}

std::string ScreenSize() { return std::to_string(Screen::width()) + " " + std::to_string(Screen::height()); }

std::string GameTime() {
    const World* world = World::Current();
    return world ? std::to_string(world->time().time) : "";
}

}  // namespace

PageAnswers TheGamesPageAnswers() { return {SceneName, ScreenRect, TextOf, TypeText, PressBack, ScreenSize, GameTime}; }

}  // namespace engine
