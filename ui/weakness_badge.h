#pragma once
// The badge over an enemy that tells its weakness. With shape hints on (the setting) it shows the
// shape of the quick spell that beats the enemy, drawn on a disc of the damage type's colour;
// with them off, the damage type's icon. It floats free of the enemy (so the enemy's turns, leans
// and flinches never tip it) and the scene's BadgeLayout places it; it goes when its enemy dies.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "spells/damage_types.h"

namespace Arcwyn::Characters::Enemy {
class Enemy;
}
namespace engine {
class LineRenderer;
class SpriteRenderer;
}  // namespace engine

namespace Arcwyn::UI {

// The hint picture of a damage type, made once and kept for the run: a disc in the type's
// colours with the quick spell's shape on it; null when no shipped drawing has that shape.
engine::SpritePtr ShapeHintSprite(Spells::DamageTypes type);

class WeaknessBadge : public engine::ComponentT<WeaknessBadge> {
public:
    // The badges that have started and not yet gone, in the order they started.
    static std::vector<WeaknessBadge*> Live();

    Spells::DamageTypes type = Spells::DamageTypes::Physical;
    engine::SpritePtr icon;       // the damage type's icon
    float diameter = 1.17f;       // world units (84 pixels at 720: 7.3 mm on a 6-inch phone)
    engine::Ref<engine::LineRenderer> stem;  // joins a badge that had to move to its enemy

    void OnStart() override;
    void OnUpdate() override;
    void VisitRefs(engine::RefVisitor& v) override;

    // Where the badge would sit over its enemy, in world units; none once the enemy is gone or dead.
    bool Wanted(engine::Vec2& centre) const;
    // Placed by the layout; `home` is where it wanted to be.
    void Place(engine::Vec2 centre, engine::Vec2 home);
    engine::Vec2 centre() const;
    // The slot of the layout it had last frame (kept while it stays free, so badges do not hop).
    int slot = 0;

private:
    engine::Ref<Characters::Enemy::Enemy> enemy_;
    engine::Vec3 offset_{};  // above the enemy's feet, as the template placed it
    float enemyScale_ = 1;
    bool hinted_ = false;
    bool shown_ = false;
};

}  // namespace Arcwyn::UI
