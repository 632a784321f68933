#pragma once
// What the browser's page and the running game say to each other (platform/web/page_bridge.cpp
// hands these to page.js): the page asks for the current scene's name, where an active object of
// it (or a button of the immediate-mode GUI) is on the canvas and what a text of it reads, the
// picture's size in game pixels and the fight's clock (the browser test taps and reads the game's
// own controls, and times the fight), and hands over what the phone's keyboard types and the
// phone's Back gesture. The layers that know scenes, UI and input give the answers
// (engine/ui/page_answers.h); the desktop has no page, and nothing asks there.
#include <functional>
#include <string>

namespace engine {

struct PageAnswers {
    std::function<std::string()> sceneName;
    // "x y width height" in canvas pixels from the top-left; "" without one.
    std::function<std::string(const std::string& name)> screenRect;
    std::function<std::string(const std::string& name)> text;
    std::function<void(const std::string& text)> typeText;
    std::function<void()> pressBack;
    // "width height" of the picture in game pixels.
    std::function<std::string()> screenSize;
    // The game time in seconds (the clock a paused game holds still).
    std::function<std::string()> gameTime;
};

// The answers the page gets (none until the game gives them).
inline PageAnswers& CurrentPageAnswers() {
    static PageAnswers answers;
    return answers;
}

}  // namespace engine
