/*
 * Takes input when neither pause nor disabled is set, and gives an empty name when the field
 * object or its InputField is absent.
 */
#include "modes/journey/ingame_main.h"

#include "engine/core/log.h"
#include "engine/core/scene_api.h"
#include "engine/ui/input_field.h"

using namespace engine;

bool IngameMain::AcceptsInput() {
    Log(disabled ? "True" : "False");
    return !pause && !disabled;
}

std::string IngameMain::PlayerName() const {
    GameObject* field = Find("username");
    const InputField* input = field ? field->GetComponent<InputField>() : nullptr;
    return input ? input->text() : std::string();
}
