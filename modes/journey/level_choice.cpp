#include "modes/journey/level_choice.h"

#include <charconv>
#include <string>

#include "engine/core/process_state.h"
#include "engine/core/scene_api.h"
#include "engine/replay/carried_state.h"

namespace Arcwyn::Maps {

namespace {

int g_chosen = 0;  // 0: none chosen
const engine::ProcessReset kResetChosen{"journey level chosen", [] { g_chosen = 0; }};

// Every scene load of a recording carries the choice, so that a black box beginning at the
// fight's load fights the level the run had chosen. A value that is not a number chooses none.
const engine::CarriedState g_carried{"journey_level", [] { return std::to_string(g_chosen); },
                                     [](const std::string& value) {
                                         int level = 0;
                                         const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), level);
                                         g_chosen = error == std::errc() && end == value.data() + value.size() ? level : 0;
                                     }};

}  // namespace

void ChooseLevel(int level) { g_chosen = level; }

int PeekChosenLevel() { return g_chosen > 0 ? g_chosen : 1; }

int TakeChosenLevel() {
    const int level = PeekChosenLevel();
    g_chosen = 0;
    return level;
}

int PlayableLevel(int chosen, int maps) { return chosen >= 1 && chosen <= maps ? chosen : 1; }

void PlayLevel(int level) {
    ChooseLevel(level);
    engine::LoadScene(kFightScene);
}

}  // namespace Arcwyn::Maps
