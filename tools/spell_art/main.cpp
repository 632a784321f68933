// arcwyn-spell-art [OUTPUT_FOLDER]: draws every spell's icon (<key>_icon.png) and projectile
// (<key>.png) into OUTPUT_FOLDER (default: the game's resources/sprites/spells).
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/spell_art/spell_painters.h"

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : std::string(ARCWYN_RESOURCE_DIR) + "/sprites/spells";
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    int written = 0;
    for (const spell_art::SpellArt& art : spell_art::AllSpellArt()) {
        for (const auto& [file, paint] : {std::pair{art.key + "_icon.png", art.icon}, std::pair{art.key + ".png", art.projectile}}) {
            std::string error;
            if (!paint().SavePng(out + "/" + file, &error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            ++written;
        }
    }
    std::printf("wrote %d sprites to %s\n", written, out.c_str());
    return 0;
}
