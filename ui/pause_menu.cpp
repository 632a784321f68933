#include "ui/pause_menu.h"

#include "characters/player.h"
#include "engine/core/scene_api.h"
#include "engine/input/input.h"
#include "engine/replay/black_box.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "modes/fight_driver.h"

namespace Arcwyn::UI {

void PauseMenu::VisitRefs(engine::RefVisitor& v) {
    v(panel);
    v(settingsPanel);
    v(driver);
    v(reportStatus);
    v(leavePanel);
    v(leaveLine);
    v(endRunControl);
    v(keepPlayingControl);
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

bool PauseMenu::isOpen() const { return IsOpen(panel) || IsOpen(settingsPanel) || IsOpen(leavePanel); }

bool PauseMenu::showsSettings() const { return IsOpen(settingsPanel); }

bool PauseMenu::asksToLeave() const { return IsOpen(leavePanel); }

std::string PauseMenu::LeaveWithScore(int score) { return "Your score of " + std::to_string(score) + " is lost if you leave."; }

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
    Close(leavePanel);
    if (FightDriver* d = driver.get(); d && d->pause) d->Pause();
}

void PauseMenu::ShowSettings() {
    if (!IsOpen(panel)) return;
    Close(panel);
    Show(settingsPanel);
}

void PauseMenu::ShowFirstPage() {
    if (!IsOpen(settingsPanel) && !IsOpen(leavePanel)) return;
    Close(settingsPanel);
    Close(leavePanel);
    Show(panel);
}

void PauseMenu::Menu() {
    if (!IsOpen(panel)) return;
    if (!leavePanel) {
        Leave();
        return;
    }
    const auto* player = Characters::Player::Instance.get();
    const int score = player ? player->score : 0;
    if (engine::Text* line = leaveLine.get()) line->text = score > 0 ? LeaveWithScore(score) : kLeaveWithoutScore;
    if (engine::GameObject* control = endRunControl.get()) control->SetActive(score > 0);
    PlaceKeepPlaying(score > 0);
    Close(panel);
    Show(leavePanel);
}

// Without End run, Keep playing takes its place, so that the two answers stand together over
// the panel's foot.
void PauseMenu::PlaceKeepPlaying(bool withEndRun) {
    engine::GameObject* endRun = endRunControl.get();
    engine::GameObject* keep = keepPlayingControl.get();
    auto* endRunRect = endRun ? endRun->GetComponent<engine::RectTransform>() : nullptr;
    auto* keepRect = keep ? keep->GetComponent<engine::RectTransform>() : nullptr;
    if (!endRunRect || !keepRect) return;
    if (!slotsRead_) {
        endRunSlot_ = endRunRect->anchoredPosition;
        keepPlayingSlot_ = keepRect->anchoredPosition;
        slotsRead_ = true;
    }
    keepRect->anchoredPosition = withEndRun ? keepPlayingSlot_ : endRunSlot_;
}

void PauseMenu::Leave() { engine::LoadScene("Menu"); }

void PauseMenu::EndRun() {
    if (!IsOpen(leavePanel)) return;
    Resume();
    // The run ends as a fall ends: the player character falls and its game-over panel opens.
    if (auto* player = Characters::Player::Instance.get(); player && !player->IsDead()) player->Die();
}

void PauseMenu::ReportProblem() {
    if (!IsOpen(panel)) return;
    // No file name on screen: it says nothing to a player, and a replay of the report would
    // show another one.
    const bool saved = engine::ReportProblem().has_value();
    if (engine::Text* status = reportStatus.get())
        status->text = saved ? "Report saved. Thank you!" : "The report could not be saved";
}

void PauseMenu::OnApplicationPause(bool paused) {
    if (paused) Open();
}

void PauseMenu::OnApplicationFocus(bool focused) {
    if (!focused) Open();
}

void PauseMenu::OnUpdate() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    if (!isOpen()) Open();
    else if (showsSettings() || asksToLeave()) ShowFirstPage();
    else Resume();
}

}  // namespace Arcwyn::UI
