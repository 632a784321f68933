/*
 * Keeps an index into the list of tip windows and moves the open window along with it.
 */
#include "ui/tips_menu.h"

#include "engine/core/log.h"
#include "engine/core/scene_api.h"

// Null for an index outside the list, which covers an empty list too.
engine::Window* TipsMenu::Shown() const {
    if (currentSkill < 0 || currentSkill >= static_cast<int32_t>(tips.size())) return nullptr;
    return tips[static_cast<size_t>(currentSkill)].get();
}

void TipsMenu::OnCreate() {
    engine::Window* first = Shown();
    if (!first) {
        engine::Log("Tips: no tip window to show");
        return;
    }
    first->Show();
}

void TipsMenu::ChangeRight() {
    // Close before the index moves, because Shown() follows currentSkill.
    if (engine::Window* shown = Shown()) shown->Close();
    const auto count = static_cast<int32_t>(tips.size());
    // With three tips: 0, 1, 2, then 0 again. An empty list stays at 0.
    currentSkill = currentSkill < count - 1 ? currentSkill + 1 : 0;
    if (engine::Window* next = Shown()) next->Show();
}

void TipsMenu::Back() { engine::LoadScene("Menu"); }
