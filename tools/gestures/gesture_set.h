#pragma once
// Loading gesture files for the tool: a folder's files as the game would load them.
#include <optional>
#include <string>
#include <vector>

#include "gesture/gesture_file.h"
#include "gesture/gesture_template.h"

namespace gesture_tool {

struct LoadedGesture {
    std::string path;
    Arcwyn::Gestures::GestureDrawing drawing;  // the raw points and the name read
};

// Every "*.xml" under the folder (recursively), sorted by path as the game sorts its
// resources. The first file that cannot be read stops the loading with its message.
std::optional<std::vector<LoadedGesture>> LoadGestureFolder(const std::string& folder, std::string* error);

Arcwyn::Gestures::TrainingSet TemplatesOf(const std::vector<LoadedGesture>& gestures);

}  // namespace gesture_tool
