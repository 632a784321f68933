#include "ui/pause_menu.h"

#include "characters/player.h"
#include "engine/core/scene_api.h"
#include "engine/input/input.h"
#include "engine/ui/window.h"
#include "modes/fight_driver.h"

namespace Arcwyn::UI {

void PauseMenu::VisitRefs(engine::RefVisitor& v) {
    v(panel);
    v(settingsPanel);
    v(driver);
}

namespace {
bool IsOpen(const engine::Ref<engine::Window>& window) {
    const engine::Window* w = window.get();
    return w && w->isOpen();
}
void Close(const engine::Ref<engine::Window>& window) {
    if (engine::Window* w = window.get()) w->Close();
}
void Show(const engine::Ref<engine::Window>& window) {
    if (engine::Window* w = window.get()) w->Show();
}
}  // namespace

bool PauseMenu::isOpen() const { return IsOpen(panel) || IsOpen(settingsPanel); }

bool PauseMenu::showsSettings() const { return IsOpen(settingsPanel); }

void PauseMenu::Open() {
    if (!panel || isOpen()) return;
    if (const auto* player = Characters::Player::Instance.get(); player && player->IsDead()) return;
    if (FightDriver* d = driver.get(); d && !d->pause) d->Pause();
    Show(panel);
}

void PauseMenu::Resume() {
    if (!isOpen()) return;
    Close(panel);
    Close(settingsPanel);
    if (FightDriver* d = driver.get(); d && d->pause) d->Pause();
}

void PauseMenu::ShowSettings() {
    if (!IsOpen(panel)) return;
    Close(panel);
    Show(settingsPanel);
}

void PauseMenu::ShowFirstPage() {
    if (!IsOpen(settingsPanel)) return;
    Close(settingsPanel);
    Show(panel);
}

void PauseMenu::Menu() { engine::LoadScene("Menu"); }

void PauseMenu::OnUpdate() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    if (!isOpen()) Open();
    else if (showsSettings()) ShowFirstPage();
    else Resume();
}

}  // namespace Arcwyn::UI
