/*
 * Assembles the common page from ui_kit pieces. Build creates the canvas, then the backdrop, then
 * the frame, and returns the canvas and frame for the screen to fill. Page content and icon slots
 * belong under the frame, while Buttons takes the canvas because its buttons lie outside the
 * frame.
 */
#include "scenes/book_page.h"

#include "scenes/hud_kit.h"

using namespace engine;

namespace book_page {

Page Build(World& w, const std::string& heading) {
    Page page;
    page.canvas = ui_kit::Canvas(w, "Canvas");
    Transform& c = page.canvas->transform();
    ui_kit::Backdrop(w, c, "Background", "sprites/scenery/background.png");
    page.frame = &ui_kit::Picture(w, c, "Page", "sprites/hud/panel.png", {{0.5f, 0.5f}, {0, 46}, {1180, 580}})->gameObject();
    ui_kit::Label(w, page.frame->transform(), "Heading", heading, 30, {{0.5f, 1}, {0, -44}, {600, 40}},
                  TextAnchor::MiddleCenter, kDim);
    return page;
}

void Buttons(World& w, Transform& canvas, std::function<void()> back, std::function<void()> next) {
    // Under the page, clear of it.
    const Vec2 size{260, hud_kit::kTouch};
    ui_kit::TextButton(w, canvas, "Back", "Back", "sprites/hud/button_blue.png", {{0.5f, 0}, {-440, 6}, size, {0.5f, 0}},
                       std::move(back), 34);
    ui_kit::TextButton(w, canvas, "Next", "Next", "sprites/hud/button_gold.png", {{0.5f, 0}, {440, 6}, size, {0.5f, 0}},
                       std::move(next), 34);
}

Image* IconSlot(World& w, Transform& parent, const std::string& imageName, Vec2 position, float size) {
    // The frame grows with the icon: size 96 gives a slot about 113 wide and 125 high.
    const float frame = size * 1.18f;
    Image* slot = ui_kit::Picture(w, parent, imageName + " Slot", "sprites/hud/slot.png",
                                  {{0.5f, 0.5f}, position, {frame, frame * 1.1f}});
    Image* icon = ui_kit::Picture(w, slot->transform(), imageName, "", {{0.5f, 0.5f}, {0, 0}, {size, size}});
    icon->preserveAspect = true;
    icon->enabled = false;
    return icon;
}

}  // namespace book_page
