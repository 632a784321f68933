#pragma once
// The fight's pause panel. The HUD's pause control, Escape and the phone's Back key open it; it
// holds the fight still (the driver's Pause) until Resume. Its first page offers Resume,
// Settings and Menu; the Settings page lists the player's settings, and Escape or Back there
// returns to the first page. Escape on the first page resumes. Menu asks first, on a page of its
// own: Keep playing (back to the first page, as Escape), Leave (to the main menu, the run lost)
// and, when the run has a score, End run: the fight ends as a fall ends, into the game-over
// panel, where the score is sent (and the run stays one the game itself ended). "Report a
// problem" writes the run's black box and the end of the log to the data folder's reports, for
// the developers to play the run again, and says on the panel whether it could. When the player
// looks away (the app in the background, the page hidden, the phone turned upright, the window
// without the focus) the panel opens as the pause control opens it, and waits there on return.
// Once the player has fallen the game-over panel is the way out and the pause panel stays shut.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class FightDriver;

namespace engine {
class GameObject;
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
    engine::Ref<engine::Window> leavePanel;     // the question before leaving
    engine::Ref<engine::Text> leaveLine;        // what leaving costs
    engine::Ref<engine::GameObject> endRunControl;  // shown when the run has a score
    engine::Ref<engine::GameObject> keepPlayingControl;  // moves down into End run's place without one

    static constexpr const char* kLeaveWithoutScore = "This run ends if you leave.";
    // "Your score of N is lost if you leave."
    static std::string LeaveWithScore(int score);

    // Bound to the controls.
    void Open();
    void Resume();
    void ShowSettings();
    void ShowFirstPage();
    // Menu on the first page: the question before leaving.
    void Menu();
    void Leave();
    void EndRun();
    void ReportProblem();

    bool isOpen() const;
    bool showsSettings() const;
    bool asksToLeave() const;

    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void VisitRefs(engine::RefVisitor& v) override;

private:
    void PlaceKeepPlaying(bool withEndRun);
    bool slotsRead_ = false;
    engine::Vec2 endRunSlot_{}, keepPlayingSlot_{};
};

}  // namespace Arcwyn::UI
