#pragma once
// The game's two themes, written as notes and played by the synthesizer: a calm one for the
// menus and a driving one for the fights, with a layer that joins the fight theme while a
// boss is alive. Every theme is a loop whose last beat leads into its first.
#include <string>
#include <vector>

#include "tools/sound_synth/synth_kit.h"

namespace synth {

struct MusicTrack {
    std::string name;
    std::vector<Mono> channels;  // left, right
};

// "menu", "fight" and "fight_rise" (the boss layer, a whole number of repeats of which
// spans the fight theme exactly).
std::vector<MusicTrack> Music();

}  // namespace synth
