#pragma once
// Gesture files: one gesture per UTF-8 file, a Gesture element holding Stroke elements that
// hold Point elements with X and Y. Written byte for byte in the one form below; read
// leniently (element starts in document order, nesting ignored) from UTF-8 or, after a
// byte-order mark, UTF-16.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gesture/gesture_template.h"
#include "gesture/point.h"

namespace Arcwyn::Gestures {

// What a gesture file holds: the name as the reader understands it and the raw points.
struct GestureDrawing {
    std::string name;
    std::vector<Point> points;
};

// The file's exact text. A new Stroke element starts wherever the stroke number changes; the
// name is written as given, with &, < and " escaped and tab, CR and LF as character references
// ("&#9;", "&#13;", "&#10;"), so that every name reads back as it was written.
std::string FormatGestureFile(std::span<const Point> points, std::string_view name);

// Creates or replaces the file. Fails, with the reason in `error`, when the drawing has no
// points or a coordinate that is not finite (neither could be read back), or when the file
// cannot be written.
bool WriteGestureFile(std::span<const Point> points, std::string_view name, const std::string& path,
                      std::string* error = nullptr);

// Reads the gesture name and points. The name is cut before its last "~" and every "_"
// becomes a blank ("Fire_Ball~2" names "Fire Ball"). Points before the first Stroke carry
// stroke -1; each Stroke start counts one up. Fails when the text is not well-formed XML,
// a Gesture has no Name, or a Point lacks X or Y or holds something that is not a number.
std::optional<GestureDrawing> ParseGestureText(std::string_view text, std::string* error = nullptr);
// The same from a file; messages name the file, and a missing file fails too.
std::optional<GestureDrawing> ReadGestureDrawingFile(const std::string& path, std::string* error = nullptr);

// The template built from what the text or file holds.
std::optional<GestureTemplate> ReadGestureFromText(std::string_view text, std::string* error = nullptr);
std::optional<GestureTemplate> ReadGestureFromFile(const std::string& path, std::string* error = nullptr);

// The longest file name the file systems the game runs on take (bytes of UTF-8 on Linux,
// Android and macOS).
inline constexpr size_t kMaxFileNameBytes = 255;

// The file name stem for a gesture name typed by the player: path separators, ".." and
// control characters made harmless, so a typed name can never leave the data folder; and short
// enough that the stem and `suffixBytes` more (what follows it in the file name, "-<time>.xml"
// or ".xml") stay within kMaxFileNameBytes. A stem cut short ends in "_" and 16 hexadecimal
// digits of a hash of the whole name, so different names keep different files. The name inside
// the file is always the whole one.
std::string GestureFileStem(const std::string& gestureName, size_t suffixBytes = 0);

}  // namespace Arcwyn::Gestures
