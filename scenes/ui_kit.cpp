/*
 * Builds UI objects from small parts: Panel makes a bare object with a RectTransform, Label and
 * Picture each add one component to a placed Panel, and Backdrop and TextButton are put together
 * from Picture and Label. Apart from Canvas, which has no parent, the builders hang the new object
 * under the transform they are given. They return the object or component so that the caller can
 * adjust it further.
 */
#include "scenes/ui_kit.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "game/sound_cues.h"

using namespace engine;

namespace ui_kit {

GameObject* Canvas(World& w, const std::string& name, int sortingOrder) {
    GameObject* o = w.CreateObject(name);
    // Qualified because the function Canvas hides the engine type of the same name inside this
    // namespace.
    o->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return o;
}

GameObject* Panel(World& w, Transform& parent, const std::string& name) {
    GameObject* o = w.CreateObject(name, &parent);
    o->AddComponent<RectTransform>()->Stretch();
    return o;
}

GameObject* Panel(World& w, Transform& parent, const std::string& name, const Layout& l) {
    GameObject* o = w.CreateObject(name, &parent);
    o->AddComponent<RectTransform>()->Place(l.anchor, l.position, l.size, l.pivot);
    return o;
}

Text* Label(World& w, Transform& parent, const std::string& name, const std::string& text, int fontSize,
            const Layout& layout, TextAnchor align, Color color) {
    GameObject* o = Panel(w, parent, name, layout);
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = color;
    return t;
}

Image* Picture(World& w, Transform& parent, const std::string& name, const std::string& spritePath,
               const Layout& layout, Color tint) {
    GameObject* o = Panel(w, parent, name, layout);
    auto* img = o->AddComponent<engine::Image>();
    // An empty path skips the load, which leaves the tint alone, as for a plain plate, until a
    // caller sets a sprite.
    if (!spritePath.empty()) img->sprite = Sprite::Load(spritePath);
    img->color = tint;
    return img;
}

Image* Backdrop(World& w, Transform& canvas, const std::string& name, const std::string& spritePath, Color tint) {
    // Canvases keep 720 units of height, so a wider screen has more units across.
    const float across = 720.0f * static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
    // At 20:9 the canvas is 1600 units across, so the picture becomes 1600×900 and overhangs by 90
    // units above and below. At 4:3 it is 960 across, and the 1280×720 picture overhangs by 160
    // units on each side.
    const Vec2 size = across > 1280.0f ? Vec2{across, across * 720.0f / 1280.0f} : Vec2{1280, 720};
    return Picture(w, canvas, name, spritePath, {{0.5f, 0.5f}, {0, 0}, size}, tint);
}

Button* TextButton(World& w, Transform& parent, const std::string& name, const std::string& label,
                   const std::string& spritePath, const Layout& layout, std::function<void()> onClick, int fontSize,
                   PressSound press) {
    Image* back = Picture(w, parent, name, spritePath, layout);
    auto* button = back->gameObject().AddComponent<Button>();
    if (press == PressSound::Click) button->onClick.AddListener([] { Arcwyn::Sound::ButtonPressed(); });
    button->onClick.AddListener(std::move(onClick));
    // Takes the button's size as it is now; resizing the button later does not resize this box.
    Label(w, back->transform(), "Label", label, fontSize, {{0.5f, 0.5f}, {0, 0}, layout.size});
    return button;
}

}  // namespace ui_kit
