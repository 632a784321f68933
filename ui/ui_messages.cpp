/*
 * Looks up a text object by name, writes a message into it and, for the two timed texts, schedules
 * a delayed clear. LastUI carries the name from the write to the clear, where the object is looked
 * up again, so one that has gone meanwhile is skipped.
 */
#include "ui/ui_messages.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_api.h"
#include "engine/ui/text.h"
#include "game/constants.h"

namespace Arcwyn::UI {

using Constant::Constants;

namespace {

engine::Text* FindText(const std::string& objectName) {
    engine::GameObject* object = engine::Find(objectName);
    return object ? object->GetComponentInChildren<engine::Text>() : nullptr;
}

bool IsTimed(const std::string& objectName) {
    return objectName == Constants::AI_MESSAGE || objectName == Constants::ERROR_TEXT;
}

}  // namespace

// Invoke and CancelInvoke refer to the method by this name, so the strings must match.
UIMessages::UIMessages() { BindMethod("SetEmptyMessage", &UIMessages::SetEmptyMessage); }

void UIMessages::ErrorMessage(const std::string& UI, const std::string& Message, const std::string& spellname) {
    engine::Text* text = FindText(UI);
    if (!text) return;
    text->text = Message + "{" + spellname + "}";
    if (!IsTimed(UI)) return;
    LastUI = UI;
    Invoke("SetEmptyMessage", kClearDelaySeconds);
}

void UIMessages::SetEmptyMessage() {
    if (!LastUI.empty())
        if (engine::Text* text = FindText(LastUI)) text->text.clear();
    // Messages at 0 s and 1.5 s queue clears for 2 s and 3.5 s; the first to run cancels the
    // other.
    CancelInvoke("SetEmptyMessage");
}

void UIMessages::Restart() { engine::LoadScene("survival"); }

void UIMessages::Menu() { engine::LoadScene("Menu"); }

}  // namespace Arcwyn::UI
