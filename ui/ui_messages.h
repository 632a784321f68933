#pragma once
// Short HUD messages written into named text objects. Messages to "AIText" and "errortext"
// are cleared 2 s after the first message of a burst; any other text keeps its message.
// Also carries the game-over panel's two buttons.
#include <string>

#include "spells/message_line.h"

namespace Arcwyn::UI {

class UIMessages : public engine::ComponentT<UIMessages, Spells::MessageLine> {
public:
    static constexpr float kClearDelaySeconds = 2.0f;

    UIMessages();

    std::string LastUI;  // the timed text object written last

    // Sets the text object named `UI` to Message{spellname}.
    void ErrorMessage(const std::string& UI, const std::string& Message, const std::string& spellname) override;
    void Restart();  // a new survival run
    void Menu();     // back to the main menu

private:
    void SetEmptyMessage();
};

}  // namespace Arcwyn::UI
