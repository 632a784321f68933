#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"

namespace engine {

namespace {
// Handles, so a canvas gone with its scene (or its world) simply drops out.
std::vector<Ref<Canvas>>& Created() {
    static std::vector<Ref<Canvas>> created;
    return created;
}
}  // namespace

void Canvas::OnCreate() { Created().push_back(this); }

std::vector<Canvas*> Canvas::ActiveIn(const World& world) {
    auto& created = Created();
    std::erase_if(created, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> out;
    for (const auto& ref : created) {
        Canvas* c = ref.get();
        if (&c->world() == &world && c->isActiveAndEnabled() && !c->destroyRequested()) out.push_back(c);
    }
    // Oldest first, as a search of the scene would list them (a canvas made inactive is created
    // only when it first shows).
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return out;
}

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // Blending in log space keeps the scale symmetric between growing and shrinking screens.
    const float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    const float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    return std::exp2(Lerp(w, h, Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::size() const {
    const float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

}  // namespace engine
