#pragma once
// The HUD's answer to a boss: a banner that slides in when it comes ("A BOSS COMES" and its
// name) and goes after a moment, and the boss's own health bar at the top of the screen for as
// long as it stands. Both turn almost clear while the player has a drawing on the screen, so they
// never hide it.
#include "engine/core/component.h"
#include "engine/core/object.h"

class FightDriver;

namespace Arcwyn::Characters::Enemy {
class Enemy;
}
namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Arcwyn::UI {

class BossWatch : public engine::ComponentT<BossWatch> {
public:
    static constexpr float kBannerSeconds = 2.4f;
    static constexpr float kOverDrawing = 0.25f;  // their opacity while a drawing is on the screen

    engine::Ref<FightDriver> driver;
    engine::Ref<engine::GameObject> banner;  // shown and hidden; children fade with its group
    engine::Ref<engine::Text> bannerName;
    engine::Ref<engine::GameObject> bar;
    engine::Ref<engine::Image> barFill;
    engine::Ref<engine::Text> barName;
    float bannerY = -210;  // where the banner rests, from the top of the canvas

    // A boss has come (called by the boss's own EnemyFeel when it starts).
    static void Announce(Characters::Enemy::Enemy& boss);

    void OnUpdate() override;
    void VisitRefs(engine::RefVisitor& v) override;

private:
    engine::Ref<Characters::Enemy::Enemy> boss_;
    float fullHp_ = 1;
    float bannerAge_ = -1;  // negative while no banner shows
};

}  // namespace Arcwyn::UI
