/*
 * Lays a white, fading copy of a character's sprite over it. OnStart creates a child object with
 * its own renderer, Flash sets the opacity and the time left, and OnUpdate counts down and copies
 * the body's current sprite and flips to the overlay. The white shapes are cached by sprite id and
 * shared by all flashes.
 */
#include "ui/hit_flash.h"

#include <map>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

namespace Arcwyn::UI {

namespace {

// The sprite's shape in white, made once per sprite (the fight's frames are loaded once a run).
engine::SpritePtr Silhouette(const engine::SpritePtr& sprite) {
    static std::map<uint64_t, engine::SpritePtr> made;
    if (!sprite) return nullptr;
    if (auto it = made.find(sprite->id()); it != made.end()) return it->second;
    // Painted when first drawn, from the sprite's own pixels then.
    return made[sprite->id()] = engine::Sprite::Painted(sprite->width(), sprite->height(), [sprite] {
        engine::Image2D image = sprite->image();
        std::vector<uint8_t>& px = image.pixels();
        // Sets the first three bytes of each four-byte pixel and leaves the fourth, the alpha, so
        // the outline is kept.
        for (size_t i = 0; i + 3 < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
        // The same scale and pivot as the source make the white shape cover it exactly.
        return image;
    }, sprite->pixelsPerUnit(), sprite->pivot());
}

}  // namespace

void HitFlash::VisitRefs(engine::RefVisitor& v) { v(overlay_); }

void HitFlash::OnStart() {
    const auto* body = gameObject().GetComponent<engine::SpriteRenderer>();
    engine::GameObject* child = world().CreateObject("Hit Flash", &transform());
    auto* overlay = child->AddComponent<engine::SpriteRenderer>();
    // One above the body, read once here; a later change of the body's order is not followed.
    overlay->sortingOrder = body ? body->sortingOrder + 1 : 0;
    overlay->enabled = false;
    overlay_ = overlay;
}

void HitFlash::Flash(float strength) {
    peak_ = strength;
    // A new hit restarts the fade and does not add to the one running.
    left_ = seconds;
}

void HitFlash::OnUpdate() {
    engine::SpriteRenderer* overlay = overlay_.get();
    if (!overlay) return;
    left_ -= engine::Time::deltaTime();
    // Falls in a straight line: a flash of 0.85 over 0.12 seconds stands at about 0.64 with 0.09
    // seconds left.
    const float alpha = strength();
    overlay->enabled = alpha > 0;
    if (!overlay->enabled) return;
    if (const auto* body = gameObject().GetComponent<engine::SpriteRenderer>()) {
        // Taken anew each frame, so the flash keeps up with the body's animation.
        overlay->sprite = Silhouette(body->sprite);
        overlay->flipX = body->flipX;
        overlay->flipY = body->flipY;
    }
    overlay->color = {color.r, color.g, color.b, alpha};
}

}  // namespace Arcwyn::UI
