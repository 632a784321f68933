/*
 * Waits until the player has a last spell recorded, then fades the hint's text and switches the
 * object off.
 */
#include "scenes/survival_hint.h"

#include "characters/player.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"

namespace survival {

void CastHint::OnUpdate() {
    auto* text = gameObject().GetComponent<engine::Text>();
    if (!text) return;
    if (fading_ < 0) {
        const auto* player = Arcwyn::Characters::Player::Instance.get();
        if (!player || !player->lastSpell) return;
        fading_ = 0;
    }
    // Unscaled time lets the fade go on even when the game's time scale is zero.
    fading_ += engine::Time::unscaledDeltaTime();
    text->color.a = engine::Clamp01(1.0f - fading_ / fadeSeconds) * 0.75f;
    if (fading_ >= fadeSeconds) gameObject().SetActive(false);
}

}  // namespace survival
