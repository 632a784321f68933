/*
 * Subscribes to the player's hurt event on start and answers each blow with a camera shake and, if
 * present, a HitFlash.
 */
#include "ui/player_feel.h"

#include "characters/player.h"
#include "engine/core/game_object.h"
#include "ui/camera_shake.h"
#include "ui/hit_flash.h"

namespace Arcwyn::UI {

void PlayerFeel::OnStart() {
    auto* player = gameObject().GetComponent<Characters::Player>();
    if (!player) return;
    const engine::Ref<PlayerFeel> self(this);
    // Holds a Ref, not a bare this, because the event may outlive this component.
    player->OnHurt.Subscribe([self](float) {
        PlayerFeel* f = self.get();
        if (!f) return;
        CameraShake::Shake(0.1f, 0.2f);
        if (auto* flash = f->gameObject().GetComponent<HitFlash>()) flash->Flash(0.7f);
    });
}

}  // namespace Arcwyn::UI
