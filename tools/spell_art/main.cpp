// arcwyn-spell-art OUTPUT_FOLDER: draws every spell's icon (<key>_icon.png) and projectile
// (<key>.png) (the command line of tools/asset_generator.h).
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/asset_generator.h"
#include "tools/spell_art/spell_painters.h"

int main(int argc, char** argv) {
    const auto line = asset_generator::ReadCommandLine(
        argc, argv,
        "usage: arcwyn-spell-art OUTPUT_FOLDER\n"
        "Draws every spell's icon (<key>_icon.png) and projectile (<key>.png) into OUTPUT_FOLDER\n"
        "(the game's are in resources/sprites/spells).\n");
    // An empty folder means there is nothing to draw, and the command line reader has already
    // chosen the exit code.
    if (line.outputFolder.empty()) return line.exitCode;
    const std::string& out = line.outputFolder;
    std::error_code ec;
    // This overload reports failure through ec instead of throwing, and a folder that already
    // exists is not an error.
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    int written = 0;
    for (const spell_art::SpellArt& art : spell_art::AllSpellArt()) {
        for (const auto& [file, paint] : {std::pair{art.key + "_icon.png", art.icon}, std::pair{art.key + ".png", art.projectile}}) {
            std::string error;
            // Painting happens only here, when the stored function is called. The first failed
            // save ends the run with exit code 1, and sprites written before it stay in the
            // folder.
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
