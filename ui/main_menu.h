#pragma once
// The main menu: opens every other screen, flips between two pages of buttons, counts
// launches and, after a while, asks the player to rate the game until they rate or refuse.
// The first Play offers the tutorial instead of the fight, once ("tutorialOffered"); a player
// who has opened the tutorial is not asked.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/window.h"

class MainMenu : public engine::ComponentT<MainMenu> {
public:
    engine::Ref<engine::GameObject> Widget;  // the rating prompt window
    engine::Ref<engine::GameObject> Menu1;   // first page of buttons (carries a canvas group)
    engine::Ref<engine::GameObject> Menu2;   // second page
    engine::Ref<engine::GameObject> TutorialOffer;  // a window bound to Training and PlayNow

    static constexpr const char* kTutorialOffered = "tutorialOffered";

    void OnCreate() override;
    void OnApplicationPause(bool paused) override;

    // The fight, or on the first press the offer of the tutorial.
    void Play();
    // The fight, without an offer.
    void PlayNow();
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
