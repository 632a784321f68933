#include "modes/journey/level_choice.h"

#include "engine/core/scene_api.h"

namespace Arcwyn::Maps {

namespace {
int g_chosen = 0;  // 0: none chosen
}  // namespace

void ChooseLevel(int level) { g_chosen = level; }

int TakeChosenLevel() {
    const int level = g_chosen > 0 ? g_chosen : 1;
    g_chosen = 0;
    return level;
}

void PlayLevel(int level) {
    ChooseLevel(level);
    engine::LoadScene(kFightScene);
}

}  // namespace Arcwyn::Maps
