#include "ui/pause_menu.h"

#include "characters/player.h"
#include "engine/core/scene_api.h"
#include "engine/input/input.h"
#include "engine/replay/black_box.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "modes/fight_driver.h"

namespace Arcwyn::UI {

void PauseMenu::VisitRefs(engine::RefVisitor& v) {
    v(panel);
    v(settingsPanel);
    v(driver);
    v(reportStatus);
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
    // Once the player has fallen, or the fight is won and the player stands down, the end panel is the way out.
    if (const auto* player = Characters::Player::Instance.get(); player && (player->IsDead() || player->disabled)) return;
    if (FightDriver* d = driver.get(); d && !d->pause) d->Pause();
    if (engine::Text* status = reportStatus.get()) status->text.clear();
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

void PauseMenu::ReportProblem() {
    if (!IsOpen(panel)) return;
    // No file name on screen: it says nothing to a player, and a replay of the report would
    // show another one.
    const bool saved = engine::ReportProblem().has_value();
    if (engine::Text* status = reportStatus.get())
        status->text = saved ? "Report saved. Thank you!" : "The report could not be saved";
}

void PauseMenu::OnUpdate() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    if (!isOpen()) Open();
    else if (showsSettings()) ShowFirstPage();
    else Resume();
}

}  // namespace Arcwyn::UI
