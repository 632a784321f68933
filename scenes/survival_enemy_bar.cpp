#include "scenes/survival_enemy_bar.h"

#include <cmath>

#include "characters/enemy/enemy.h"
#include "engine/core/game_object.h"

namespace survival {

void EnemyBar::OnStart() {
    // The spawner sets the health before the enemy's first frame.
    if (const auto* enemy = gameObject().GetComponent<Arcwyn::Characters::Enemy::Enemy>()) fullHp_ = enemy->Hp();
}

void EnemyBar::OnUpdate() {
    const auto* enemy = gameObject().GetComponent<Arcwyn::Characters::Enemy::Enemy>();
    engine::GameObject* root = bar.get();
    engine::GameObject* f = fill.get();
    if (!enemy || !root || !f) return;
    if (enemy->IsDead()) {
        root->SetActive(false);
        return;
    }
    // Undo the enemy's facing flip so the bar always empties towards the left.
    engine::Vec3 s = root->transform().localScale();
    s.x = std::copysign(std::fabs(s.x), transform().localScale().x);
    root->transform().SetLocalScale(s);
    const float left = fullHp_ > 0 ? std::fmax(enemy->Hp(), 0.0f) / fullHp_ : 1.0f;
    engine::Vec3 fs = f->transform().localScale();
    fs.x = std::fmin(left, 1.0f);
    f->transform().SetLocalScale(fs);
}

}  // namespace survival
