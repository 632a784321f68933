#pragma once
// Writes synthesized sound to files: Ogg Vorbis for the game, 16-bit WAV to listen to.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sound_synth/synth_kit.h"

namespace synth {

// One channel (mono) or two (left, right) of equal length. `quality` is Vorbis's -0.1..1;
// `serial` names the stream, fixed so that the same sound always gives the same bytes.
bool WriteOgg(const std::string& path, const std::vector<Mono>& channels, float quality, uint32_t serial,
              std::string& error);
bool WriteWav(const std::string& path, const std::vector<Mono>& channels, std::string& error);

}  // namespace synth
