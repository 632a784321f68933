#pragma once
// The drawing settings rows (Matching: Strict / Normal / Relaxed, Quick cast: Off) for the menu's
// Settings window and the fight's pause panel: a box of 560×250 canvas units placed by `layout`.
#include "engine/core/world.h"
#include "scenes/ui_kit.h"

class DrawingSettingsPanel;

namespace ui_kit {
DrawingSettingsPanel* DrawingSettingsRows(engine::World& w, engine::Transform& parent, const Layout& layout);
}
