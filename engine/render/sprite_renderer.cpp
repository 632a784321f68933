/*
 * Places the sprite's pivot at the object's origin and passes the four transformed corners to the
 * painter as one tinted quad. The same corners give the bounds, so box and picture agree under
 * rotation and scale.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/state_digest.h"
#include "engine/core/transform.h"
#include "engine/render/painter.h"

namespace engine {

std::array<Vec3, 4> SpriteRenderer::WorldCorners() const {
    const Vec2 size = sprite->size();
    // A 2x1 sprite with its pivot at the centre runs from (-1, -0.5) to (1, 0.5) before the
    // transform.
    const Vec2 lo{-sprite->pivot().x * size.x, -sprite->pivot().y * size.y};
    const Vec2 hi = lo + size;
    const Transform& t = transform();
    return {t.TransformPoint({lo.x, lo.y, 0}), t.TransformPoint({hi.x, lo.y, 0}), t.TransformPoint({hi.x, hi.y, 0}),
            t.TransformPoint({lo.x, hi.y, 0})};
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite) return {transform().position(), {}};
    const auto corners = WorldCorners();
    // Starting from a corner rather than a default box keeps the world origin out of the result.
    Bounds b{corners[0], {}};
    for (const Vec3& c : corners) b.Encapsulate(c);
    return b;
}

void SpriteRenderer::Draw(Painter& painter) const {
    if (!sprite || sprite->width() == 0) return;
    const auto c = WorldCorners();
    // A negative scale already mirrors the corners; flipX/flipY mirror the texture instead.
    Vec2 uvTL{0, 0}, uvBR{1, 1};
    if (flipX) std::swap(uvTL.x, uvBR.x);
    if (flipY) std::swap(uvTL.y, uvBR.y);
    painter.Quad(sprite.get(), {c[0].XY(), c[1].XY(), c[2].XY(), c[3].XY()}, color, uvTL, uvBR);
}

void SpriteRenderer::DigestState(StateDigest& digest) const {
    digest.Value(sortingOrder);
    digest.Value(color);
    digest.Value(flipX);
    digest.Value(flipY);
    DigestSprite(digest, sprite);
}

}  // namespace engine
