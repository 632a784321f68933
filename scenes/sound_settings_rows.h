#pragma once
// The sound settings rows (Music − 70% +, Effects − 100% +, Vibration On) for the menu's
// Settings window and the fight's pause panel: a box of 560×250 canvas units placed by `layout`.
#include "engine/core/world.h"
#include "scenes/ui_kit.h"

class SoundSettingsPanel;

namespace ui_kit {
SoundSettingsPanel* SoundSettingsRows(engine::World& w, engine::Transform& parent, const Layout& layout);
}
