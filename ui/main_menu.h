#pragma once
// The main menu: opens every other screen, flips between two pages of buttons, counts
// launches and, after a while, asks the player to rate the game until they rate or refuse.
// Play always starts the fight. Until the tutorial has been played once, the first page also
// shows a marked control that opens it (TrainingMotor::kPlayedKey).
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/window.h"

class MainMenu : public engine::ComponentT<MainMenu> {
public:
    engine::Ref<engine::GameObject> Widget;  // the rating prompt window
    engine::Ref<engine::GameObject> Menu1;   // first page of buttons (carries a canvas group)
    engine::Ref<engine::GameObject> Menu2;   // second page
    // The first page's pointer to the tutorial, shown while it has not been played.
    engine::Ref<engine::GameObject> TutorialMark;

    void OnCreate() override;
    void OnApplicationPause(bool paused) override;

    void Play();
    void Skills();
    void Combos();
    void Tips();
    void Training();
    void Leaderboard();
    void ChangeMenu2();
    void Back();
    void Rate();
    void Later();
    void Never();

    engine::Window* uiWidget() const { return uiWidget_.get(); }

private:
    engine::Ref<engine::Window> uiWidget_;
};
