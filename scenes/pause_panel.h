#pragma once
// The fight's pause panel on a canvas of its own, above the HUD and the other panels: a first
// page with Resume, Settings, Report a problem and Menu (and the line that tells what came of a
// report), a wider Settings page (the settings section and Back), and the page Menu opens to ask
// before the fight is left.
#include "engine/core/object.h"
#include "engine/core/world.h"

class FightDriver;

namespace Arcwyn::UI {
class PauseMenu;
}

namespace survival {

// Objects: the window "PausePanel" with the buttons "Resume", "Settings", "ReportProblem" and
// "PauseMenuButton" and the text "Report Status", the window "SettingsPanel" with the settings
// section and "Settings Back", and the window "LeavePanel" (asked by Menu) with the text
// "Leave Line" and the buttons "KeepPlaying", "EndRun" and "LeaveFight".
Arcwyn::UI::PauseMenu* BuildPausePanel(engine::World& w, const engine::Ref<FightDriver>& driver);

}  // namespace survival
