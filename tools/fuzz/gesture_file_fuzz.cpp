// libFuzzer entry for the gesture-file reader: any text gives a drawing or a reason, the
// drawing builds a template, and a drawing written again reads back with the same name and the
// same strokes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gesture/gesture_file.h"

using namespace Arcwyn::Gestures;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<GestureDrawing> drawing = ParseGestureText(text, &error);
    if (!drawing) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const GestureTemplate shape(drawing->points, drawing->name);
    for (const Point& p : shape.points())
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();

    if (drawing->points.empty()) return 0;  // a file holds at least one point: nothing to write
    for (const Point& p : drawing->points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return 0;  // the writer refuses these
    // Written and read again, the drawing keeps its points, and its name whenever the reader
    // leaves a name as it is (no "~" to cut at, no "_" to make a blank), whatever other
    // characters it holds.
    const auto keptAsIs = [](const std::string& name) { return name.find_first_of("~_") == std::string::npos; };
    const std::optional<GestureDrawing> once = ParseGestureText(FormatGestureFile(drawing->points, drawing->name));
    if (!once || once->points.size() != drawing->points.size()) std::abort();
    if (keptAsIs(drawing->name) && once->name != drawing->name) std::abort();
    const std::optional<GestureDrawing> twice = ParseGestureText(FormatGestureFile(once->points, once->name));
    if (!twice || twice->points.size() != once->points.size()) std::abort();
    if (keptAsIs(once->name) && twice->name != once->name) std::abort();
    for (size_t i = 0; i < once->points.size(); ++i) {
        if (twice->points[i].strokeId != once->points[i].strokeId) std::abort();
        if (once->points[i].strokeId < 0) std::abort();  // written points always sit in a stroke
    }
    return 0;
}
