// arcwyn-gesture-templates OUTPUT_FOLDER: writes every shipped gesture template as
// <Name>~<n>.xml, the name with "_" for blanks, so all variants of a shape read back under the
// one gesture name (the command line of tools/asset_generator.h).
#include <cstdio>
#include <filesystem>
#include <string>

#include "gesture/gesture_file.h"
#include "tools/asset_generator.h"
#include "tools/gesture_templates/shapes.h"

namespace {

constexpr double kDrawingSize = 3.5;  // world units, about what a finger covers in a fight

std::string FileStem(std::string name) {
    for (char& c : name) {
        if (c == ' ') c = '_';
    }
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    const auto line = asset_generator::ReadCommandLine(
        argc, argv,
        "usage: arcwyn-gesture-templates OUTPUT_FOLDER\n"
        "Writes every shipped gesture template as <Name>~<n>.xml into OUTPUT_FOLDER, removing the\n"
        ".xml files already there (the game's are in resources/xmls).\n");
    if (line.outputFolder.empty()) return line.exitCode;
    namespace fs = std::filesystem;
    const fs::path out = line.outputFolder;
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    // Old files go first, so a shape with fewer variants leaves none behind.
    for (const auto& entry : fs::directory_iterator(out, ec)) {
        if (entry.path().extension() == ".xml") fs::remove(entry.path(), ec);
    }

    int written = 0;
    for (const gesture_templates::Shape& shape : gesture_templates::ShippedShapes()) {
        for (size_t v = 0; v < shape.variants.size(); ++v) {
            const std::string name = FileStem(shape.name) + "~" + std::to_string(v + 1);
            const std::string path = (out / (name + ".xml")).string();
            std::string error;
            const auto points = gesture_templates::Place(shape.variants[v], kDrawingSize, {0, 1});
            if (!Arcwyn::Gestures::WriteGestureFile(points, name, path, &error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            ++written;
        }
    }
    std::printf("wrote %d templates to %s\n", written, out.string().c_str());
    return 0;
}
