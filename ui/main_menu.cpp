/*
 * Runs the main menu: its buttons load scenes or switch between two pages, and a prompt to rate
 * the app may appear on creation. The prompt depends on stored preferences: OnApplicationPause
 * raises a counter, OnCreate compares it with a threshold, and Rate or Never sets the flag that
 * keeps the prompt away.
 */
#include "ui/main_menu.h"

#include "engine/core/log.h"
#include "engine/core/scene_api.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "engine/platform/resources.h"
#include "engine/ui/canvas_group.h"
#include "modes/training_motor.h"

using namespace engine;

namespace {

constexpr const char* kAppStarts = "AppStarts";
constexpr const char* kNever = "never";
constexpr const char* kLater = "later";
constexpr int kPromptAfterStarts = 5;

// Pages are hidden through their canvas group and stay active. Blocking raycasts is switched off
// too, or an invisible page could still catch taps meant for the other.
void ShowPage(GameObject* page, bool visible) {
    if (!page) return;
    auto* group = page->GetComponent<CanvasGroup>();
    if (!group) {
        Log("menu page " + page->name + " has no canvas group");
        return;
    }
    group->alpha = visible ? 1.0f : 0.0f;
    group->interactable = visible;
    group->blocksRaycasts = visible;
}

}  // namespace

void MainMenu::OnCreate() {
    // The mark shows until the training's played key has been stored.
    if (GameObject* mark = TutorialMark.get()) mark->SetActive(!Prefs::HasKey(TrainingMotor::kPlayedKey));
    uiWidget_ = Widget ? Widget->GetComponent<Window>() : nullptr;
    // The counter is first written by OnApplicationPause, so before that there is nothing to
    // compare.
    if (!Prefs::HasKey(kAppStarts)) return;
    if (Prefs::HasKey(kNever) && Prefs::GetString(kNever) == "true") return;
    const int starts = Prefs::GetInt(kAppStarts);
    Log("COUNT:" + std::to_string(starts));
    // Strictly more than 5, so the sixth count is the first to prompt; at two counts per departure
    // and return, that takes three of them.
    if (starts > kPromptAfterStarts) {
        if (uiWidget_) uiWidget_->Show();
        Log("after should showing");
    }
}

void MainMenu::OnApplicationPause(bool /*paused*/) {
    // Leaving the app and coming back counts twice: the flag is not looked at.
    const int starts = Prefs::Increment(kAppStarts);
    Log("Quiting" + std::to_string(starts));
}

void MainMenu::Play() { LoadScene("survival"); }
void MainMenu::Skills() { LoadScene("skills"); }
void MainMenu::Combos() { LoadScene("combos"); }
void MainMenu::Tips() { LoadScene("tips"); }

void MainMenu::Training() { LoadScene("training"); }
void MainMenu::Leaderboard() { LoadScene("Leaderboard"); }

void MainMenu::ChangeMenu2() {
    ShowPage(Menu2.get(), true);
    ShowPage(Menu1.get(), false);
}

void MainMenu::Back() {
    ShowPage(Menu1.get(), true);
    ShowPage(Menu2.get(), false);
}

void MainMenu::Rate() {
    // Going to rate sets the same flag as Never, so the prompt does not come back.
    Prefs::SetString(kNever, "true");
    Application::OpenURL("market://details?id=" + Setting("package_id"));
    if (uiWidget_) uiWidget_->Close();
}

// Leaves the "never" flag alone, so the prompt shows again the next time the menu is created.
void MainMenu::Later() {
    Prefs::SetString(kLater, "true");
    if (uiWidget_) uiWidget_->Close();
}

void MainMenu::Never() {
    Prefs::SetString(kNever, "true");
    if (uiWidget_) uiWidget_->Close();
}
