// arcwyn-app-icons OUTPUT_FOLDER: draws the browser build's home-screen icons (the command line
// of tools/asset_generator.h).
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/app_icons/app_icon.h"
#include "tools/asset_generator.h"

int main(int argc, char** argv) {
    const auto line = asset_generator::ReadCommandLine(
        argc, argv,
        "usage: arcwyn-app-icons OUTPUT_FOLDER\n"
        "Draws the icons the browser build's manifest names into OUTPUT_FOLDER: icon-192.png,\n"
        "icon-512.png and icon-maskable-512.png (the game's are in resources/app_icons).\n");
    // An empty folder covers both the help request and a refused command line; exitCode tells them
    // apart, 0 for the first and 2 for the second.
    if (line.outputFolder.empty()) return line.exitCode;
    struct Icon {
        const char* name;
        int size;
        bool fullBleed;
    };
    std::error_code made;
    // Passing an error code keeps a failure here from throwing; the saves below decide the exit
    // code.
    std::filesystem::create_directories(line.outputFolder, made);
    int failed = 0;
    // A failed save is counted and the loop goes on, so one run reports each icon that could not
    // be written.
    for (const Icon& icon : {Icon{"icon-192", 192, false}, Icon{"icon-512", 512, false}, Icon{"icon-maskable-512", 512, true}}) {
        const std::string path = line.outputFolder + "/" + icon.name + ".png";
        std::string error;
        if (!app_icons::PaintAppIcon(icon.size, icon.fullBleed).SavePng(path, &error)) {
            std::fprintf(stderr, "arcwyn-app-icons: cannot write %s: %s\n", path.c_str(), error.c_str());
            ++failed;
        }
    }
    if (failed) return 1;
    // The 3 is typed by hand and has to follow the list above.
    std::printf("arcwyn-app-icons: wrote 3 icons to %s\n", line.outputFolder.c_str());
    return 0;
}
