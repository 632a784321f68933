#pragma once
// The fight's pause panel on a canvas of its own, above the HUD and the other panels: a first
// page with Resume, Settings and Menu, and a wider Settings page (the settings section and Back).
#include "engine/core/object.h"
#include "engine/core/world.h"

class FightDriver;

namespace Arcwyn::UI {
class PauseMenu;
}

namespace survival {

// Objects: the window "PausePanel" with the buttons "Resume", "Settings" and "PauseMenuButton",
// and the window "SettingsPanel" with the settings section and "Settings Back".
Arcwyn::UI::PauseMenu* BuildPausePanel(engine::World& w, const engine::Ref<FightDriver>& driver);

}  // namespace survival
