// arcwyn-sounds: makes every sound of the game by synthesis (the command line of
// tools/asset_generator.h).
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/asset_generator.h"
#include "tools/sound_synth/effects.h"
#include "tools/sound_synth/music.h"
#include "tools/sound_synth/sound_file.h"

namespace {

const char* kUsage =
    "usage: arcwyn-sounds [--wav] OUTPUT_FOLDER\n"
    "Makes every sound of the game by synthesis and writes the sound set into OUTPUT_FOLDER:\n"
    "  effects/NAME.ogg   one file per effect (mono Ogg Vorbis)\n"
    "  music/NAME.ogg     the themes and the fight theme's boss layer (stereo Ogg Vorbis)\n"
    "  sounds.json        what the game reads: each effect's cap of copies at once, the loops,\n"
    "                     and each theme's rising layer\n"
    "The same program always writes the same files (the game's sounds are in resources/sounds).\n"
    "  --wav    write 16-bit WAV files instead of Ogg Vorbis, to listen to or look at\n"
    "  --help   show this text\n";

// Both are on the encoder's -0.1..1 scale, where a higher number keeps more detail in a larger
// file. With --wav neither has any effect.
constexpr float kEffectQuality = 0.3f;
constexpr float kMusicQuality = 0.1f;

// FNV-1a over the bytes of the name. The serial depends on nothing but the name, so a repeated run
// labels its Ogg streams the same way.
uint32_t StreamSerial(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

// Takes the path without an extension and adds the one that fits the format. The serial is hashed
// from the part after the last slash, so the choice of output folder does not change the bytes of
// a file; a path without a slash is hashed whole, since npos + 1 wraps to 0.
bool Write(const std::string& path, const std::vector<synth::Mono>& channels, float quality, bool wav) {
    std::string error;
    const bool ok = wav ? synth::WriteWav(path + ".wav", channels, error)
                        : synth::WriteOgg(path + ".ogg", channels, quality, StreamSerial(path.substr(path.rfind('/') + 1)), error);
    if (!ok) std::fprintf(stderr, "arcwyn-sounds: %s\n", error.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const auto line = asset_generator::ReadCommandLine(argc, argv, kUsage, {"--wav"});
    // An empty folder means there is nothing to make, and the reader of the command line has
    // already chosen the exit code.
    if (line.outputFolder.empty()) return line.exitCode;
    const std::string& out = line.outputFolder;
    const bool wav = line.Has("--wav");
    std::error_code ec;
    for (const char* sub : {"effects", "music"}) {
        // A folder that already exists is no error here, so a second run writes over the first.
        std::filesystem::create_directories(out + "/" + sub, ec);
        if (ec) {
            std::fprintf(stderr, "arcwyn-sounds: cannot make %s/%s: %s\n", out.c_str(), sub, ec.message().c_str());
            return 1;
        }
    }

    nlohmann::json set;
    set["effects"] = nlohmann::json::object();
    int written = 0;
    // The list in sounds.json is written after the sounds, so a sound that fails ends the run
    // before the list is touched; sound files already written stay.
    for (const synth::EffectRecipe& e : synth::Effects()) {
        if (!Write(out + "/effects/" + e.name, {e.make()}, kEffectQuality, wav)) return 1;
        set["effects"][e.name] = {{"cap", e.cap}, {"loop", e.loop}};
        ++written;
    }
    for (const synth::MusicTrack& t : synth::Music()) {
        if (!Write(out + "/music/" + t.name, t.channels, kMusicQuality, wav)) return 1;
        ++written;
    }
    // The value "fight_rise" must equal the name Music() gives that track, because the track's
    // file is named after it.
    set["music"] = {{"menu", nlohmann::json::object()}, {"fight", {{"rise", "fight_rise"}}}};
    std::ofstream json(out + "/sounds.json");
    json << set.dump(2) << "\n";
    if (!json) {
        std::fprintf(stderr, "arcwyn-sounds: cannot write %s/sounds.json\n", out.c_str());
        return 1;
    }
    std::printf("arcwyn-sounds: wrote %d sounds to %s\n", written, out.c_str());
    return 0;
}
