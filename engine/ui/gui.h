#pragma once
// The immediate-mode GUI, used from Component::OnGui: boxes, labels and buttons at pixel
// rectangles measured from the top-left corner of the screen. A button reports its click in
// the same pass: true when a press that began inside it is released inside it this frame.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace engine {

class RenderBackend;

namespace Gui {
void Box(const Rect& rect, const std::string& text = "");
void Label(const Rect& rect, const std::string& text);
bool Button(const Rect& rect, const std::string& text);

// Look of what follows in this pass (reset every frame).
struct Style {
    int fontSize = 16;
    Color textColor = Color::White();
    Color boxColor = Color::Rgb(30, 30, 30, 200);
    Color buttonColor = Color::Rgb(70, 70, 70, 230);
    Color buttonPressedColor = Color::Rgb(110, 110, 110, 240);
};
Style& style();

// The pass itself, run by the presentation layer around the OnGui hooks.
void BeginPass();
void EndPass(RenderBackend* backend);  // draws what the pass recorded (nothing with null)
// Rectangles recorded in the last pass, with their kinds and texts (tests read them).
struct Element {
    enum class Kind { Box, Label, Button } kind;
    Rect rect;
    std::string text;
};
const std::vector<Element>& lastPass();
void Reset();
}  // namespace Gui

}  // namespace engine
