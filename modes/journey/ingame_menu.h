#pragma once
// Switches between the four windows of the map-journey screen: the main window, whose buttons
// open the shop, the character window and the level select; every window's close button
// returns to the main window.
#include "engine/core/component.h"

namespace engine {
class Window;
}

class IngameMenu : public engine::ComponentT<IngameMenu> {
public:
    engine::Ref<engine::Window> WCharacter;
    engine::Ref<engine::Window> WShop;
    engine::Ref<engine::Window> WMain;
    engine::Ref<engine::Window> WLevelSelect;

    void OnCreate() override;

    // Bound to the windows' buttons.
    void Shop();
    void Character();
    void Play();
    void GlobalClose(engine::Window& info);
    void CloseLevel();
};
