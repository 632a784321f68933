/*
 * Reads a folder of gesture files into memory and builds the classifier's training set from them.
 * LoadGestureFolder lists and sorts the paths before reading; TemplatesOf then makes one template
 * per gesture in the same order, which MeasureConfusion relies on when it removes a template by
 * index.
 */
#include "tools/gestures/gesture_set.h"

#include <algorithm>
#include <filesystem>

namespace gesture_tool {

std::optional<std::vector<LoadedGesture>> LoadGestureFolder(const std::string& folder, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        if (error) *error = folder + ": not a folder";
        return std::nullopt;
    }
    std::vector<std::string> paths;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".xml") paths.push_back(it->path().generic_string());
    }
    // A failed step ends the walk and leaves its code in ec, so a partly listed folder is refused
    // instead of passing for a smaller set.
    if (ec) {
        if (error) *error = folder + ": " + ec.message();
        return std::nullopt;
    }
    std::sort(paths.begin(), paths.end());

    std::vector<LoadedGesture> out;
    for (const std::string& path : paths) {
        std::optional<Arcwyn::Gestures::GestureDrawing> drawing = Arcwyn::Gestures::ReadGestureDrawingFile(path, error);
        if (!drawing) return std::nullopt;
        out.push_back({path, std::move(*drawing)});
    }
    return out;
}

Arcwyn::Gestures::TrainingSet TemplatesOf(const std::vector<LoadedGesture>& gestures) {
    Arcwyn::Gestures::TrainingSet set;
    set.reserve(gestures.size());
    for (const LoadedGesture& g : gestures) set.emplace_back(g.drawing.points, g.drawing.name);
    return set;
}

}  // namespace gesture_tool
