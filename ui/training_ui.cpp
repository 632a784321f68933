/*
 * Builds and removes the rows of learned drawings and keeps a list that pairs each row with its
 * file path. The path is the key throughout: a row's button passes it to RemoveSpell, which
 * deletes the file, and subscribers of onRemoved receive it to drop their own copy. DropRow clears
 * rows by path alone and raises no event, since its caller is replacing the drawing.
 */
#include "ui/training_ui.h"

#include <filesystem>
#include <system_error>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_api.h"
#include "engine/platform/data_folder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {
constexpr const char* kSkillsWindow = "Canvas";
}

void TrainingUI::AddGestureToView(const std::string& text, const std::string& spellName,
                                  const engine::GameObject* sprite) {
    engine::GameObject* content = scrollContent.get();
    const engine::GameObject* sample = scrollContentSample.get();
    if (!content || !sample) {
        engine::Log("learning screen: no list to add a row to");
        return;
    }
    engine::GameObject* row = engine::Instantiate(*sample, &content->transform());
    // A copy of an inactive sample would otherwise stay hidden.
    row->SetActive(true);
    rows_.emplace_back(text, row);
    if (auto* label = row->GetComponentInChildren<engine::Text>(true)) label->text = spellName;
    if (auto* image = row->GetComponentInChildren<engine::Image>(true)) {
        const auto* renderer = sprite ? sprite->GetComponent<engine::SpriteRenderer>() : nullptr;
        image->sprite = renderer ? renderer->sprite : nullptr;
    }
    if (auto* button = row->GetComponentInChildren<engine::Button>(true)) {
        // The listener holds handles, not raw pointers, so a press after the list is gone does
        // nothing.
        const engine::Ref<TrainingUI> self(this);
        const engine::Ref<engine::GameObject> rowRef(row);
        button->onClick.AddListener([self, text, rowRef] {
            if (TrainingUI* ui = self.get()) ui->RemoveSpell(text, rowRef);
        });
    }
}

void TrainingUI::RemoveSpell(const std::string& path, const engine::Ref<engine::GameObject>& g) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return;
    std::string why;
    // If deletion fails, the row, its entry and the subscribers' data all stay, so the list still
    // matches the disk.
    if (!engine::RemoveFile(path, &why)) {
        engine::Log("learning screen: cannot delete " + path + ": " + why);
        return;
    }
    if (engine::GameObject* row = g.get()) engine::Destroy(row);
    std::erase_if(rows_, [&](const auto& entry) { return entry.second == g; });
    // Raised last, when the file is already gone and the row has left the list.
    onRemoved.Raise(path);
}

void TrainingUI::DropRow(const std::string& path) {
    // Destroy first, erase after: the handles needed to reach the row objects live in these
    // entries.
    for (const auto& [file, row] : rows_)
        if (file == path)
            if (engine::GameObject* object = row.get()) engine::Destroy(object);
    std::erase_if(rows_, [&](const auto& entry) { return entry.first == path; });
}

void TrainingUI::ToggleSkills() {
    engine::GameObject* window = engine::Find(kSkillsWindow);
    auto* group = window ? window->GetComponent<engine::CanvasGroup>() : nullptr;
    if (!group) {
        engine::Log("learning screen: the spell-book window has no canvas group");
        return;
    }
    // The alpha itself is the state: 0 means hidden, and any other value, such as 0.5, counts as
    // shown and is hidden next. The two input flags follow it, so an invisible window takes no
    // presses.
    const bool hide = group->alpha != 0;
    group->alpha = hide ? 0.0f : 1.0f;
    group->interactable = !hide;
    group->blocksRaycasts = !hide;
}
