#pragma once
// The fight's pause panel. The HUD's pause control, Escape and the phone's Back key open it; it
// holds the fight still (the driver's Pause) until Resume. Its first page offers Resume,
// Settings and Menu; the Settings page lists the player's settings, and Escape or Back there
// returns to the first page. Escape on the first page resumes. Menu leaves the fight. "Report a
// problem" writes the run's black box and the end of the log to the data folder's reports, for
// the developers to play the run again, and says on the panel whether it could. Once the
// player has fallen the game-over panel is the way out and the pause panel stays shut.
#include "engine/core/component.h"
#include "engine/core/object.h"

class FightDriver;

namespace engine {
class Text;
class Window;
}

namespace Arcwyn::UI {

class PauseMenu : public engine::ComponentT<PauseMenu> {
public:
    engine::Ref<engine::Window> panel;          // the first page
    engine::Ref<engine::Window> settingsPanel;  // the Settings page
    engine::Ref<FightDriver> driver;
    engine::Ref<engine::Text> reportStatus;     // what came of "Report a problem"

    // Bound to the controls.
    void Open();
    void Resume();
    void ShowSettings();
    void ShowFirstPage();
    void Menu();
    void ReportProblem();

    bool isOpen() const;
    bool showsSettings() const;

    void OnUpdate() override;
    void VisitRefs(engine::RefVisitor& v) override;

};

}  // namespace Arcwyn::UI
