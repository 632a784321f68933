#pragma once
// The fight's pause panel on a canvas of its own, above the HUD and the other panels: a first
// page with Resume, Settings, Report a problem and Menu (and the line that tells what came of a
// report), and a wider Settings page (the settings section and Back).
#include "engine/core/object.h"
#include "engine/core/world.h"

class FightDriver;

namespace Arcwyn::UI {
class PauseMenu;
}

namespace survival {

// Objects: the window "PausePanel" with the buttons "Resume", "Settings", "ReportProblem" and
// "PauseMenuButton" and the text "Report Status", and the window "SettingsPanel" with the
// settings section and "Settings Back".
Arcwyn::UI::PauseMenu* BuildPausePanel(engine::World& w, const engine::Ref<FightDriver>& driver);

}  // namespace survival
