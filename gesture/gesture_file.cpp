/*
 * Writes drawings as gesture XML, reads them back, and derives file names from gesture names.
 * Reading runs in stages: a byte-order mark picks the encoding, pugixml builds a tree, the tree is
 * checked for what the parser tolerates, and a walker collects the name and points. The file
 * readers wrap the text reader and put the path before its message. Failure is an empty optional
 * or false, with the reason in an optional string, and the first problem found ends the work.
 */
#include "gesture/gesture_file.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/core/float_text.h"
#include "engine/platform/data_folder.h"

namespace Arcwyn::Gestures {

using engine::FormatFloat;
using engine::ParseFloat;

namespace {

// Callers that want no reason pass null, and the message is dropped.
void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// A tab, carriage return or line feed written as itself would read back as a blank (XML
// normalises white space in attribute values); as a character reference it reads back as itself.
std::string EscapeAttribute(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '"': out += "&quot;"; break;
            case '\t': out += "&#9;"; break;
            case '\n': out += "&#10;"; break;
            case '\r': out += "&#13;"; break;
            // Bytes of multi-byte UTF-8 characters pass through here unchanged. An apostrophe
            // needs no escape because the value is written between double quotes.
            default: out += c;
        }
    }
    return out;
}

// "a~b~c" names "a~b"; then every "_" is a blank.
std::string GestureNameFromAttribute(std::string_view value) {
    // Without a "~", rfind gives npos, which min turns into the full length, so the whole value is
    // kept.
    std::string name(value.substr(0, std::min(value.rfind('~'), value.size())));
    for (char& c : name) {
        if (c == '_') c = ' ';
    }
    return name;
}

// A byte-order mark picks the encoding; without one the text is UTF-8.
pugi::xml_encoding EncodingOf(std::string_view& bytes) {
    // The mark is cut off through the reference, so the caller's view then starts at the text
    // itself.
    auto starts_with = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    if (starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        return pugi::encoding_utf8;
    }
    if (starts_with("\xFF\xFE")) {
        bytes.remove_prefix(2);
        return pugi::encoding_utf16_le;
    }
    if (starts_with("\xFE\xFF")) {
        bytes.remove_prefix(2);
        return pugi::encoding_utf16_be;
    }
    return pugi::encoding_utf8;
}

// What pugixml lets through but XML does not allow: several root elements, text beside the
// root, an attribute given twice.
std::optional<std::string> WellFormednessProblem(pugi::xml_document& doc) {
    int roots = 0;
    for (const pugi::xml_node node : doc.children()) {
        if (node.type() == pugi::node_element) ++roots;
        // The default parse flags drop text made only of white space, so a line break after the
        // root element is not refused here.
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) return "text outside the root element";
    }
    if (roots != 1) return "expected one root element, found " + std::to_string(roots);

    struct Walker : pugi::xml_tree_walker {
        std::optional<std::string> problem;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() != pugi::node_element) return true;
            // The views point into the document's own strings, which outlive this set. It is made
            // afresh for each element, so different elements may share attribute names.
            std::set<std::string_view> names;
            for (const pugi::xml_attribute a : node.attributes()) {
                if (!names.insert(a.name()).second) {
                    problem = std::string("attribute ") + a.name() + " given twice in <" + node.name() + ">";
                    // Returning false stops the traversal, so the first duplicate is the one
                    // reported.
                    return false;
                }
            }
            return true;
        }
    } walker;
    doc.traverse(walker);
    return walker.problem;
}

// Element starts in document order: the nodes of the tree, depth first, parents first.
class GestureReader : public pugi::xml_tree_walker {
public:
    GestureDrawing drawing;
    std::optional<std::string> problem;

    bool for_each(pugi::xml_node& node) override {
        if (node.type() != pugi::node_element) return true;
        const std::string_view element = node.name();
        if (element == "Gesture") {
            const pugi::xml_attribute name = node.attribute("Name");
            if (!name) return Fail("a Gesture element has no Name attribute");
            // A later Gesture element replaces the name found earlier.
            drawing.name = GestureNameFromAttribute(name.value());
        } else if (element == "Stroke") {
            // The count starts at -1, so the first Stroke gives its points number 0. A Stroke
            // without points still uses up a number.
            ++stroke_;
        } else if (element == "Point") {
            // Counted before the coordinates are read, so messages number points from 1 across the
            // whole file, not per stroke.
            ++point_count_;
            const std::optional<float> x = Coordinate(node, "X");
            if (!x) return false;
            const std::optional<float> y = Coordinate(node, "Y");
            if (!y) return false;
            drawing.points.push_back({*x, *y, stroke_});
        }
        return true;
    }

private:
    bool Fail(std::string message) {
        problem = std::move(message);
        return false;
    }

    // Gives the coordinate, or records the problem and gives nothing, so the caller has only to
    // stop the traversal. X is read first, so a point lacking both is reported for X.
    std::optional<float> Coordinate(const pugi::xml_node& node, const char* axis) {
        const std::string where = "Point " + std::to_string(point_count_);
        const pugi::xml_attribute attribute = node.attribute(axis);
        if (!attribute) {
            Fail(where + " has no " + axis + " attribute");
            return std::nullopt;
        }
        const std::optional<float> value = ParseFloat(attribute.value());
        if (!value) Fail(where + ": " + axis + " \"" + attribute.value() + "\" is not a number");
        return value;
    }

    int32_t stroke_ = -1;
    int point_count_ = 0;
};

// Passes a failed read straight through; its reason has already been set by the reader.
std::optional<GestureTemplate> BuildTemplate(std::optional<GestureDrawing> drawing) {
    if (!drawing) return std::nullopt;
    return GestureTemplate(drawing->points, std::move(drawing->name));
}

}  // namespace

// Stroke numbers are not written, only their boundaries: points numbered 4, 4, 7 become two Stroke
// elements and read back as 0, 0, 1. Numbers 1, 2, 1 make three strokes, since just neighbours are
// compared. T and Pressure are constants that the reader ignores.
std::string FormatGestureFile(std::span<const Point> points, std::string_view name) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n";
    out += "<Gesture Name = \"" + EscapeAttribute(name) + "\">\n";
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0 || points[i].strokeId != points[i - 1].strokeId) {
            if (i != 0) out += "\t</Stroke>\n";
            out += "\t<Stroke>\n";
        }
        out += "\t\t<Point X = \"" + FormatFloat(points[i].x) + "\" Y = \"" + FormatFloat(points[i].y) +
               "\" T = \"0\" Pressure = \"0\" />\n";
    }
    // With no points no Stroke was opened, so there is none to close.
    if (!points.empty()) out += "\t</Stroke>\n";
    out += "</Gesture>\n";
    return out;
}

bool WriteGestureFile(std::span<const Point> points, std::string_view name, const std::string& path,
                      std::string* error) {
    if (points.empty()) {
        SetError(error, path + ": a gesture file needs at least one point");
        return false;
    }
    // Checked before anything is written, so a refused drawing leaves an existing file as it was.
    for (size_t i = 0; i < points.size(); ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
            SetError(error, path + ": point " + std::to_string(i + 1) + " is not a finite position");
            return false;
        }
    }
    std::string why;
    if (!engine::WriteFileAtomically(path, FormatGestureFile(points, name), &why)) {
        SetError(error, path + ": " + why);
        return false;
    }
    return true;
}

std::optional<GestureDrawing> ParseGestureText(std::string_view text, std::string* error) {
    // Must come before the parse, because it also shortens the text by the mark.
    const pugi::xml_encoding encoding = EncodingOf(text);
    pugi::xml_document doc;
    // As a fragment, so that text beside the root element is kept and can be refused below.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment, encoding);
    if (!parsed) {
        SetError(error, std::string("not well-formed XML: ") + parsed.description() + " at offset " +
                            std::to_string(parsed.offset));
        return std::nullopt;
    }
    if (const std::optional<std::string> problem = WellFormednessProblem(doc)) {
        SetError(error, "not well-formed XML: " + *problem);
        return std::nullopt;
    }
    GestureReader reader;
    doc.traverse(reader);
    if (reader.problem) {
        SetError(error, *reader.problem);
        return std::nullopt;
    }
    // The drawing is a member of a local, which a plain return would copy.
    return std::move(reader.drawing);
}

std::optional<GestureDrawing> ReadGestureDrawingFile(const std::string& path, std::string* error) {
    std::error_code ec;
    // Opening a folder as a stream can succeed on some platforms and fail only on reading, so it
    // is told apart first. With the error code this call does not throw, and a missing path goes
    // on to fail at the open below.
    if (std::filesystem::is_directory(path, ec)) {
        SetError(error, path + ": is a folder, not a gesture file");
        return std::nullopt;
    }
    // Binary mode keeps the bytes as stored, which UTF-16 text and the byte-order mark depend on.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, path + ": cannot open: " + std::strerror(errno));
        return std::nullopt;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        SetError(error, path + ": cannot read");
        return std::nullopt;
    }
    std::string why;
    std::optional<GestureDrawing> drawing = ParseGestureText(bytes, &why);
    if (!drawing) SetError(error, path + ": " + why);
    return drawing;
}

std::optional<GestureTemplate> ReadGestureFromText(std::string_view text, std::string* error) {
    return BuildTemplate(ParseGestureText(text, error));
}

std::optional<GestureTemplate> ReadGestureFromFile(const std::string& path, std::string* error) {
    return BuildTemplate(ReadGestureDrawingFile(path, error));
}

std::string GestureFileStem(const std::string& gestureName, size_t suffixBytes) {
    std::string stem;
    stem.reserve(gestureName.size());
    for (const char c : gestureName) {
        // Where char is signed, bytes from 0x80 up would compare below 0x20 and accented letters
        // would turn into "_".
        const auto u = static_cast<unsigned char>(c);
        const bool unsafe = u < 0x20 || u == 0x7f || c == '/' || c == '\\';
        stem += unsafe ? '_' : c;
    }
    // A single dot stays; "..." becomes "__.".
    for (size_t at = stem.find(".."); at != std::string::npos; at = stem.find("..", at)) stem.replace(at, 2, "__");
    if (stem.size() + suffixBytes <= kMaxFileNameBytes) return stem;

    // Too long: the start of the stem, cut between characters, then "_" and a hash of the whole
    // name (FNV-1a, 64 bits) that keeps different names apart.
    uint64_t hash = 14695981039346656037ull;
    // Hashes the name as typed, not the cleaned stem, so long names that differ only in a replaced
    // character still get different marks.
    for (const char c : gestureName) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    // Room for "_", 16 digits and the closing zero.
    char mark[18];
    std::snprintf(mark, sizeof mark, "_%016llx", static_cast<unsigned long long>(hash));
    // For ".xml" this is 255 - 21 = 234 bytes. The inner min stops the unsigned subtraction from
    // wrapping when the suffix is very long; the room is then 0 and the mark stands alone.
    const size_t room = kMaxFileNameBytes - std::min(kMaxFileNameBytes, suffixBytes + 17);
    // The cut moves back while the first byte left out is a UTF-8 continuation byte. If a
    // three-byte character starts at byte 233 and the room is 234, the cut falls to 233 and the
    // whole character goes.
    size_t keep = std::min(room, stem.size());
    while (keep > 0 && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80) --keep;
    return stem.substr(0, keep) + mark;
}

}  // namespace Arcwyn::Gestures
