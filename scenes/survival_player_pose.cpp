/*
 * Compares health with the value of the previous update and plays a matching animation; after the
 * death animation it does nothing more.
 */
#include "scenes/survival_player_pose.h"

#include "characters/player.h"
#include "engine/core/game_object.h"
#include "engine/render/animator.h"

namespace survival {

void PlayerPose::OnUpdate() {
    const auto* player = gameObject().GetComponent<Arcwyn::Characters::Player>();
    auto* animator = gameObject().GetComponent<engine::Animator>();
    if (!player || !animator || fallen_) return;
    if (player->IsDead()) {
        animator->Play("death");
        fallen_ = true;
        return;
    }
    // The starting value of -1 keeps the first update from counting as a hit.
    if (lastHp_ >= 0 && player->hp < lastHp_) animator->Play("hit");
    lastHp_ = player->hp;
}

}  // namespace survival
