/*
 * Marks an enemy with the damage type it is weak to, and removes the mark once the enemy is dead
 * or gone. On start a badge reads enemy, offset and scale from its parent, then detaches and joins
 * a shared list. A layout gets that list from Live, asks Wanted for the spot and answers with
 * Place; until the first Place the badge stays hidden. OnUpdate picks the painted shape or the
 * plain icon and sizes it. Shape pictures are cached by damage type and shared between badges.
 */
#include "ui/weakness_badge.h"

#include <cmath>
#include <map>

#include "characters/enemy/enemy.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_api.h"
#include "engine/render/image.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/settings.h"
#include "spells/base_spells.h"
#include "spells/database/spell_database.h"
#include "ui/element_colors.h"
#include "ui/gesture_sketch.h"

namespace Arcwyn::UI {

namespace {

constexpr int kHintPixels = 128;
const engine::Color kInk = engine::Color::Rgb(20, 14, 28);

engine::Image2D PaintShapeHint(Spells::DamageTypes type, std::span<const Gestures::Point> points) {
    const ElementColors colors = ElementColorsOf(type);
    const float mid = kHintPixels / 2.0f;
    const engine::Vec2 c{mid, mid};
    engine::Image2D image(kHintPixels, kHintPixels);
    // Each fill covers the middle of the one before, so the order makes the rings: radii 63, 59
    // and 47 leave a 4-pixel ink rim and a coloured band around the dark centre.
    image.FillCircle(c, mid - 1, engine::Paint::Solid(kInk));
    image.FillCircle(c, mid - 5, engine::Paint::Radial({mid - 10, mid - 16}, mid + 6, colors.light, colors.dark));
    image.DrawCircle(c, mid - 7, 2.5f, engine::Paint::Solid({1, 1, 1, 0.45f}));
    // A dark middle, so the light shape reads on every colour.
    image.FillCircle(c, mid - 17, engine::Paint::Solid({kInk.r, kInk.g, kInk.b, 0.6f}));

    SketchStyle style;
    style.stroke = engine::Color::Rgb(255, 250, 232);
    style.thickness = 0.09f;
    style.startDot = engine::Color::Rgb(255, 200, 70);
    style.outline = kInk;
    style.outlineThickness = 0.16f;
    style.glowStrength = 0;
    style.margin = 0.1f;
    const int shapePixels = kHintPixels * 3 / 4;
    image.Composite(DrawGesture(points, shapePixels, style), (kHintPixels - shapePixels) / 2, (kHintPixels - shapePixels) / 2);
    return image;
}

// Null when there is no database, no spell of that type or no drawing for its gesture; OnUpdate
// then uses the icon. The painter keeps a view of the points, not a copy, so their storage must
// outlive the sprite.
engine::SpritePtr MakeShapeHint(Spells::DamageTypes type) {
    const auto* db = Spells::database::SpellDatabase::Instance();
    const Spells::BaseSpells* spell = db ? db->FindQuickestSpellByDamageType(type) : nullptr;
    const auto points = spell ? ShippedDrawing(spell->GestureName()) : std::span<const Gestures::Point>{};
    if (points.empty()) return nullptr;
    // Painted when first drawn.
    return engine::Sprite::Painted(kHintPixels, kHintPixels, [type, points] { return PaintShapeHint(type, points); });
}

// Handles, so a badge gone with its scene (or its whole world) simply drops out.
std::vector<engine::Ref<WeaknessBadge>>& Started() {
    static std::vector<engine::Ref<WeaknessBadge>> started;
    return started;
}

}  // namespace

std::vector<WeaknessBadge*> WeaknessBadge::Live() {
    auto& started = Started();
    std::erase_if(started, [](const engine::Ref<WeaknessBadge>& b) { return !b; });
    std::vector<WeaknessBadge*> live;
    live.reserve(started.size());
    for (const auto& b : started) live.push_back(b.get());
    return live;
}

engine::SpritePtr ShapeHintSprite(Spells::DamageTypes type) {
    static std::map<Spells::DamageTypes, engine::SpritePtr> made;
    // A null answer is kept too, so a type without a shape is looked up once and not on every
    // update.
    if (auto it = made.find(type); it != made.end()) return it->second;
    return made[type] = MakeShapeHint(type);
}

void WeaknessBadge::VisitRefs(engine::RefVisitor& v) {
    v(stem);
    v(enemy_);
}

void WeaknessBadge::OnStart() {
    // Offset and scale must be read while the parent is still set: after SetParent(nullptr) the
    // local position is the world position. A badge without a parent gets no enemy and is
    // destroyed on its first update.
    engine::Transform* parent = transform().parent();
    if (parent) {
        enemy_ = parent->gameObject().GetComponent<Characters::Enemy::Enemy>();
        enemyScale_ = std::fabs(parent->lossyScale().y);
    }
    Started().push_back(this);
    offset_ = transform().localPosition();
    transform().SetParent(nullptr, true);
    transform().SetRotation(engine::Quat::Identity());
    // Hidden until the layout first places it.
    if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>()) sprite->enabled = false;
}

// The offset is in the enemy's own units, hence the scale: feet at (3, -1), offset (0, 1.5) and
// scale 2 give a centre of (3, 2). On false, centre is left untouched.
bool WeaknessBadge::Wanted(engine::Vec2& centre) const {
    const Characters::Enemy::Enemy* enemy = enemy_.get();
    if (!enemy || enemy->IsDead()) return false;
    const engine::Vec3 feet = enemy->transform().position();
    centre = {feet.x + offset_.x * enemyScale_, feet.y + offset_.y * enemyScale_};
    return true;
}

void WeaknessBadge::OnUpdate() {
    const Characters::Enemy::Enemy* enemy = enemy_.get();
    if (!enemy || enemy->IsDead()) {
        engine::Destroy(&gameObject());
        return;
    }
    auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!sprite) return;
    const bool hinted = Settings::kShapeHints.Get() && ShapeHintSprite(type);
    // The picture is swapped only when the choice changes or none is set yet, so switching the
    // setting shows at the next update.
    if (hinted != hinted_ || !sprite->sprite) {
        hinted_ = hinted;
        sprite->sprite = hinted ? ShapeHintSprite(type) : icon;
    }
    if (const engine::Sprite* s = sprite->sprite.get()) {
        const float scale = diameter / s->size().y;
        transform().SetLocalScale({scale, scale, 1});
    }
    sprite->enabled = shown_;
}

void WeaknessBadge::Place(engine::Vec2 centre, engine::Vec2 home) {
    transform().SetPosition({centre.x, centre.y, 0});
    shown_ = true;
    if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>()) sprite->enabled = true;
    engine::LineRenderer* line = stem.get();
    if (!line) return;
    const bool moved = std::fabs(centre.x - home.x) > 0.01f || std::fabs(centre.y - home.y) > 0.01f;
    line->enabled = moved;
    // The line starts at 0.45 of the diameter, just inside the disc's lower edge, so no gap shows
    // between badge and stem.
    if (moved) line->SetPositions({{centre.x, centre.y - diameter * 0.45f, 0}, {home.x, home.y - diameter * 0.5f, 0}});
}

engine::Vec2 WeaknessBadge::centre() const { return transform().position().XY(); }

}  // namespace Arcwyn::UI
