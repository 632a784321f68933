/*
 * Finds the four windows by object name at creation and afterwards shows and closes them through
 * the stored references. Shop, Character and Play close the main window and show another;
 * GlobalClose goes the other way, while CloseLevel closes the level select without bringing the
 * main window back.
 */
#include "modes/journey/ingame_menu.h"

#include "engine/core/world.h"
#include "engine/ui/window.h"
#include "game/constants.h"

using engine::Window;

namespace {

// Closed windows are inactive, so the look-up includes inactive objects.
Window* WindowNamed(const engine::World& world, const std::string& name) {
    engine::GameObject* object = world.FindIncludingInactive(name);
    return object ? object->GetComponent<Window>() : nullptr;
}

// Each side is checked on its own, so a missing target still leaves the first window closed.
void Switch(const engine::Ref<Window>& from, const engine::Ref<Window>& to) {
    if (Window* w = from.get()) w->Close();
    if (Window* w = to.get()) w->Show();
}

}  // namespace

void IngameMenu::OnCreate() {
    WCharacter = WindowNamed(world(), Arcwyn::Constant::Constants::WINDOW);
    WShop = WindowNamed(world(), "Shop");
    WMain = WindowNamed(world(), "Main");
    WLevelSelect = WindowNamed(world(), "LevelSelect");
}

void IngameMenu::Shop() { Switch(WMain, WShop); }
void IngameMenu::Character() { Switch(WMain, WCharacter); }
void IngameMenu::Play() { Switch(WMain, WLevelSelect); }

void IngameMenu::GlobalClose(Window& info) {
    info.Close();
    if (Window* w = WMain.get()) w->Show();
}

void IngameMenu::CloseLevel() {
    if (Window* w = WLevelSelect.get()) w->Close();
}
