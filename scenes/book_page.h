#pragma once
// The look the three reading screens share (spell book, combo book, tips): the sky backdrop, a
// framed page with a small heading, and the Back and Next buttons under it.
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "scenes/ui_kit.h"

namespace book_page {

inline const engine::Color kGold = engine::Color::Rgb(255, 214, 110);
inline const engine::Color kCream = engine::Color::Rgb(255, 248, 230);
inline const engine::Color kDim = engine::Color::Rgb(200, 188, 230);

struct Page {
    engine::GameObject* canvas = nullptr;
    engine::GameObject* frame = nullptr;  // 1180 × 580 canvas units, 24 from the top, Back and Next under it
};

Page Build(engine::World& w, const std::string& heading);
// "Back" at the lower left, "Next" at the lower right.
void Buttons(engine::World& w, engine::Transform& canvas, std::function<void()> back, std::function<void()> next);
// The same for a screen component with Back and ChangeRight; a press after it has gone does nothing.
template <class Menu>
void Buttons(engine::World& w, engine::Transform& canvas, const engine::Ref<Menu>& menu) {
    Buttons(
        w, canvas,
        [menu] {
            if (Menu* m = menu.get()) m->Back();
        },
        [menu] {
            if (Menu* m = menu.get()) m->ChangeRight();
        });
}
// An empty icon slot: a small frame with an image inside it (named `imageName`, switched off
// until something is put there).
engine::Image* IconSlot(engine::World& w, engine::Transform& parent, const std::string& imageName,
                        engine::Vec2 position, float size);

}  // namespace book_page
