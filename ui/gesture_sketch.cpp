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
const engine::Color kStroke = engine::Color::Rgb(255, 244, 214);
const engine::Color kGlow = engine::Color::Rgb(120, 170, 255);
const engine::Color kStart = engine::Color::Rgb(255, 196, 64);
const engine::Color kPen = engine::Color::Rgb(255, 255, 255);

// The first shipped drawing of every gesture name, read once.
const std::map<std::string, std::vector<Gestures::Point>>& ShippedDrawings() {
    static const auto drawings = [] {
        std::map<std::string, std::vector<Gestures::Point>> byName;
        for (const auto& asset : engine::Resources::LoadAllText("xmls")) {
            std::string error;
            auto drawing = Gestures::ParseGestureText(asset.text, &error);
            if (!drawing) {
                engine::Log("Gesture sketch skips " + asset.path + ": " + error);
                continue;
            }
            byName.try_emplace(drawing->name, std::move(drawing->points));
        }
        return byName;
    }();
    return drawings;
}

std::vector<std::vector<engine::Vec2>> SplitStrokes(std::span<const Gestures::Point> points) {
    std::vector<std::vector<engine::Vec2>> strokes;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0 || points[i].strokeId != points[i - 1].strokeId) strokes.emplace_back();
        strokes.back().push_back({points[i].x, points[i].y});
    }
    return strokes;
}

}  // namespace

engine::Image2D DrawGesture(std::span<const Gestures::Point> points, int size) {
    return DrawGesturePart(points, size, 1.0f);
}

engine::Image2D DrawGesturePart(std::span<const Gestures::Point> points, int size, float fraction) {
    engine::Image2D image(size, size);
    if (points.empty()) return image;

    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const auto& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float margin = size * 0.14f;
    const float extent = std::max(maxX - minX, maxY - minY);
    const float scale = extent > 0 ? (size - 2 * margin) / extent : 1.0f;
    const engine::Vec2 centre{(minX + maxX) / 2, (minY + maxY) / 2};
    // World y points up, image rows go down.
    auto toPixels = [&](engine::Vec2 p) {
        return engine::Vec2{size / 2.0f + (p.x - centre.x) * scale, size / 2.0f - (p.y - centre.y) * scale};
    };

    std::vector<std::vector<engine::Vec2>> strokes = SplitStrokes(points);
    float total = 0;
    for (auto& stroke : strokes) {
        for (auto& p : stroke) p = toPixels(p);
        for (size_t i = 1; i < stroke.size(); ++i) total += (stroke[i] - stroke[i - 1]).Length();
    }
    float left = std::clamp(fraction, 0.0f, 1.0f) * total;  // path still to draw
    std::optional<engine::Vec2> pen;

    const float thickness = size * 0.045f;
    const bool whole = fraction >= 1;
    for (const auto& stroke : strokes) {
        if (!whole && left <= 0) break;
        pen = stroke.front();
        // Segment by segment: one pass over a whole stroke's box tests every pixel against
        // every segment, which is far too slow for the long shipped strokes. The paint is
        // opaque, so joints drawn twice look the same.
        for (size_t i = 1; i < stroke.size() && (whole || left > 0); ++i) {
            const engine::Vec2 a = stroke[i - 1], b = stroke[i];
            const float length = (b - a).Length();
            const engine::Vec2 end = whole || length <= left ? b : a + (b - a) * (left / length);
            image.DrawLine(a, end, thickness, engine::Paint::Solid(kStroke));
            left -= length;
            pen = end;
        }
        image.FillCircle(stroke.front(), thickness * 1.1f, engine::Paint::Solid(kStart));
    }
    image.Glow(static_cast<int>(thickness), kGlow, 0.8f);
    if (!whole && pen) image.FillCircle(*pen, thickness * 1.6f, engine::Paint::Solid(kPen));
    return image;
}

std::span<const Gestures::Point> ShippedDrawing(const std::string& gestureName) {
    const auto& drawings = ShippedDrawings();
    const auto drawing = drawings.find(gestureName);
    if (drawing == drawings.end()) return {};
    return drawing->second;
}

engine::SpritePtr GestureSketch(const std::string& gestureName) {
    static std::map<std::string, engine::SpritePtr> made;
    if (auto it = made.find(gestureName); it != made.end()) return it->second;
    const std::span<const Gestures::Point> drawing = ShippedDrawing(gestureName);
    engine::SpritePtr sketch;
    if (!drawing.empty()) sketch = engine::Sprite::FromImage(DrawGesture(drawing, kSketchPixels));
    made.emplace(gestureName, sketch);
    return sketch;
}

}  // namespace Arcwyn::UI
