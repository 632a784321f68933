#pragma once
// The gifts of a fight and what they bring: a layer of the HUD that gifts fall into (under the
// panels), the gifts' drops and the bag they fill, and two draught buttons beside CAST, each a
// cooldown button: drinking one rests it 3 s and the other 1.5 s. The talent panel's point
// control spends the talent points gifts bring.
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace Arcwyn::UI {
class GiftBag;
}

namespace survival {

struct Hud;

// Draughts that gifts may hold: catalogue spells the player takes as if cast on itself.
inline constexpr int kMendDraught = 14;   // Mend: heals 30
inline constexpr int kHasteDraught = 10;  // Haste: spells fly twice as hard for 8 s

engine::Ref<Arcwyn::UI::GiftBag> BuildGifts(engine::World& w, Hud& hud);

}  // namespace survival
