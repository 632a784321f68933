#pragma once
// The game's sound effects: each one a recipe of the synthesizer, with how many copies of it
// may sound at once.
#include <functional>
#include <string>
#include <vector>

#include "tools/sound_synth/synth_kit.h"

namespace synth {

struct EffectRecipe {
    std::string name;
    int cap;     // copies sounding at once
    bool loop;   // plays on, shaped by the game (the stroke)
    std::function<Mono()> make;
};

const std::vector<EffectRecipe>& Effects();

}  // namespace synth
