/*
 * Turns the shipped gesture templates into pictures of their strokes. The templates are parsed
 * once into a static map, and ShippedDrawing hands out spans into it, which stay valid because the
 * map is not changed afterwards. DrawGesturePart does the drawing: it fits the points into the
 * square, splits them into strokes, cuts these at the asked fraction and paints them in layers.
 * DrawGesture is the same call with the whole path, and GestureSketch keeps one sprite per name.
 */
#include "ui/gesture_sketch.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "gesture/gesture_file.h"

namespace Arcwyn::UI {

namespace {

constexpr int kSketchPixels = 256;
const engine::Color kPen = engine::Color::Rgb(255, 255, 255);

// The first shipped drawing of every gesture name, read once.
const std::map<std::string, std::vector<Gestures::Point>>& ShippedDrawings() {
    // The lambda initialises a static, so it runs on the first call only. A template that fails to
    // parse is logged and left out without stopping the rest.
    static const auto drawings = [] {
        std::map<std::string, std::vector<Gestures::Point>> byName;
        for (const auto& asset : engine::Resources::LoadAllText("xmls")) {
            std::string error;
            auto drawing = Gestures::ParseGestureText(asset.text, &error);
            if (!drawing) {
                engine::Log("Gesture sketch skips " + asset.path + ": " + error);
                continue;
            }
            // try_emplace leaves an existing entry alone, which is what makes the first of two
            // equal names win.
            byName.try_emplace(drawing->name, std::move(drawing->points));
        }
        return byName;
    }();
    return drawings;
}

// A stroke begins wherever the id differs from the point before, so ids 1, 1, 2, 1 give three
// strokes. No stroke comes out empty, and the later front() calls rely on that.
std::vector<std::vector<engine::Vec2>> SplitStrokes(std::span<const Gestures::Point> points) {
    std::vector<std::vector<engine::Vec2>> strokes;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0 || points[i].strokeId != points[i - 1].strokeId) strokes.emplace_back();
        strokes.back().push_back({points[i].x, points[i].y});
    }
    return strokes;
}

// The strokes cut where `fraction` of their whole path has been drawn; `pen` is where that is.
std::vector<std::vector<engine::Vec2>> FirstPartOf(const std::vector<std::vector<engine::Vec2>>& strokes, float fraction,
                                                   std::optional<engine::Vec2>& pen) {
    float total = 0;
    for (const auto& stroke : strokes)
        for (size_t i = 1; i < stroke.size(); ++i) total += (stroke[i] - stroke[i - 1]).Length();
    // With strokes 30 and 10 long and a fraction of 0.875, 35 is left: the first stroke is kept
    // whole and the second is cut after 5, at its middle.
    float left = std::clamp(fraction, 0.0f, 1.0f) * total;  // path still to draw
    std::vector<std::vector<engine::Vec2>> part;
    for (const auto& stroke : strokes) {
        // Strokes not yet reached are dropped whole, so they get no start dot. At fraction 0 the
        // result is empty and `pen` stays unset.
        if (left <= 0) break;
        part.push_back({stroke.front()});
        for (size_t i = 1; i < stroke.size() && left > 0; ++i) {
            const engine::Vec2 a = stroke[i - 1], b = stroke[i];
            const float length = (b - a).Length();
            part.back().push_back(length <= left ? b : a + (b - a) * (left / length));
            left -= length;
        }
        pen = part.back().back();
    }
    return part;
}

}  // namespace

std::span<const Gestures::Point> ShippedDrawing(const std::string& gestureName) {
    const auto& drawings = ShippedDrawings();
    const auto drawing = drawings.find(gestureName);
    if (drawing == drawings.end()) return {};
    return drawing->second;
}

engine::Image2D DrawGesture(std::span<const Gestures::Point> points, int size, const SketchStyle& style) {
    return DrawGesturePart(points, size, 1.0f, style);
}

engine::Image2D DrawGesturePart(std::span<const Gestures::Point> points, int size, float fraction, const SketchStyle& style) {
    engine::Image2D image(size, size);
    if (points.empty()) return image;

    float minX = std::numeric_limits<float>::max(), minY = minX;
    // lowest() and not min(), which for a float is the smallest positive value and would give
    // wrong bounds when all coordinates are negative.
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const auto& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float margin = size * style.margin;
    const float extent = std::max(maxX - minX, maxY - minY);
    // At 256 pixels and a margin of 0.14, about 184 pixels remain for the longer side. A drawing
    // without extent, such as a single point, takes scale 1 instead of dividing by zero.
    const float scale = extent > 0 ? (size - 2 * margin) / extent : 1.0f;
    const engine::Vec2 centre{(minX + maxX) / 2, (minY + maxY) / 2};
    // World y points up, image rows go down.
    auto toPixels = [&](engine::Vec2 p) {
        return engine::Vec2{size / 2.0f + (p.x - centre.x) * scale, size / 2.0f - (p.y - centre.y) * scale};
    };

    auto strokes = SplitStrokes(points);
    for (auto& stroke : strokes)
        for (auto& p : stroke) p = toPixels(p);
    std::optional<engine::Vec2> pen;
    if (fraction < 1) strokes = FirstPartOf(strokes, fraction, pen);
    // Segment by segment: one pass over a whole stroke's box tests every pixel against every
    // segment, which is far too slow for the long shipped strokes. The paint is opaque, so
    // joints drawn twice look the same.
    auto draw = [&](float thickness, engine::Color colour) {
        for (const auto& stroke : strokes)
            for (size_t i = 1; i < stroke.size(); ++i)
                image.DrawLine(stroke[i - 1], stroke[i], thickness, engine::Paint::Solid(colour));
    };
    const float thickness = size * style.thickness;
    if (style.outlineThickness > 0) draw(size * style.outlineThickness, style.outline);
    draw(thickness, style.stroke);
    for (const auto& stroke : strokes) image.FillCircle(stroke.front(), thickness * 1.1f, engine::Paint::Solid(style.startDot));
    if (style.glowStrength > 0) image.Glow(static_cast<int>(thickness), style.glow, style.glowStrength);
    // Painted after the glow so that the glow does not spread from it; a whole drawing has no pen.
    if (pen) image.FillCircle(*pen, thickness * 1.6f, engine::Paint::Solid(kPen));
    return image;
}

engine::SpritePtr GestureSketch(const std::string& gestureName) {
    static std::map<std::string, engine::SpritePtr> made;
    if (auto it = made.find(gestureName); it != made.end()) return it->second;
    const auto points = ShippedDrawing(gestureName);
    engine::SpritePtr sketch;
    if (!points.empty())
        sketch = engine::Sprite::Painted(kSketchPixels, kSketchPixels, [points] { return DrawGesture(points, kSketchPixels); });
    // A name without a drawing is stored as null, so it is not looked up again.
    made.emplace(gestureName, sketch);
    return sketch;
}

}  // namespace Arcwyn::UI
