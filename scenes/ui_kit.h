#pragma once
// Small builders for UI objects, shared by the scene builders: canvases, panels, texts,
// images and buttons laid out by anchor and position in canvas units (1280×720 reference).
#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace ui_kit {

struct Layout {
    engine::Vec2 anchor{0.5f, 0.5f};  // point of the parent, 0..1 each way
    engine::Vec2 position{};          // of the pivot, relative to the anchor
    engine::Vec2 size{100, 100};
    engine::Vec2 pivot{0.5f, 0.5f};
};

engine::GameObject* Canvas(engine::World& w, const std::string& name, int sortingOrder = 0);
// An empty UI object (a page, a container) placed by `layout`; a stretch over the parent when
// `layout` is not given.
engine::GameObject* Panel(engine::World& w, engine::Transform& parent, const std::string& name);
engine::GameObject* Panel(engine::World& w, engine::Transform& parent, const std::string& name, const Layout& layout);
engine::Text* Label(engine::World& w, engine::Transform& parent, const std::string& name, const std::string& text,
                    int fontSize, const Layout& layout, engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                    engine::Color color = engine::Color::White());
engine::Image* Picture(engine::World& w, engine::Transform& parent, const std::string& name,
                       const std::string& spritePath, const Layout& layout,
                       engine::Color tint = engine::Color::White());
// A full-screen picture behind a screen (the sky): the reference 1280×720 at 16:9, grown with
// its aspect kept to fill a wider screen (a 20:9 phone) from edge to edge.
engine::Image* Backdrop(engine::World& w, engine::Transform& canvas, const std::string& name, const std::string& spritePath,
                        engine::Color tint = engine::Color::White());
// Whether a press clicks: controls whose press is answered by a sound of its own (the cast) stay quiet.
enum class PressSound { Click, None };

// A button with a sprite background and a centred label.
engine::Button* TextButton(engine::World& w, engine::Transform& parent, const std::string& name,
                           const std::string& label, const std::string& spritePath, const Layout& layout,
                           std::function<void()> onClick, int fontSize = 30, PressSound press = PressSound::Click);

}  // namespace ui_kit
