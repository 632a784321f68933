#pragma once
// The HUD's message line as the caster, the player character and the fight driver see it. The
// HUD's UIMessages (ui/) is the one kind of it; the scene object "UI" carries it.
#include <string>

#include "engine/core/component.h"

namespace Arcwyn::Spells {

class MessageLine : public engine::Component {
public:
    // Sets the text object named `UI` to Message{spellname}.
    virtual void ErrorMessage(const std::string& UI, const std::string& Message, const std::string& spellname) = 0;
};

}  // namespace Arcwyn::Spells
