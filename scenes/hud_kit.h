#pragma once
// The look the fight's HUD and panels share: colours, the HUD sprites, dark plates behind text
// and framed panels over a dim; and the phone sizes every screen keeps. Sizes are canvas units
// at the 1280×720 reference; on a 6-inch phone one unit is about 0.087 mm, so touch targets are
// at least kTouch units and text at least kMinText units high.
#include <functional>
#include <string>

#include "engine/core/world.h"
#include "scenes/ui_kit.h"

namespace engine {
class Button;
class Image;
class Window;
}  // namespace engine

namespace hud_kit {

inline constexpr float kTouch = 104;    // 9 mm
inline constexpr int kMinText = 29;     // 2.5 mm

inline const engine::Color kGold = engine::Color::Rgb(255, 214, 110);
inline const engine::Color kCream = engine::Color::Rgb(255, 248, 230);
inline const engine::Color kPlate = {0.05f, 0.03f, 0.1f, 0.55f};

std::string HudSprite(const char* name);

// A dark plate behind HUD text, so it reads over the bright sky.
engine::Image* Plate(engine::World& w, engine::Transform& parent, const std::string& name, const ui_kit::Layout& layout);

// A panel of the widget pack over a full-screen dim that also keeps touches from drawing
// while the panel is up, its controls guarded against a tap that comes as it opens
// (Arcwyn::UI::TapGuard). Closed when built.
engine::Window* Panel(engine::World& w, engine::Transform& canvas, const std::string& name, engine::Vec2 size);

// A framed button (a sliced sprite, so any size keeps its rounded corners) with a label.
engine::Button* Button(engine::World& w, engine::Transform& parent, const std::string& name, const std::string& label,
                       const char* sprite, const ui_kit::Layout& layout, std::function<void()> onClick,
                       int fontSize = 32);

}  // namespace hud_kit
