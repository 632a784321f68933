/*
 * Fits a drawing into a square picture by its bounding box, regroups its points by stroke id, then
 * paints the strokes in turn and saves the result as a PNG.
 */
#include "tools/gestures/render.h"

#include <algorithm>
#include <map>

#include "engine/render/image.h"

namespace gesture_tool {

bool RenderDrawing(const Arcwyn::Gestures::GestureDrawing& drawing, const std::string& pngPath, std::string* error) {
    constexpr int kSize = 256;
    constexpr float kMargin = 24;
    engine::Image2D image(kSize, kSize, engine::Color::Rgb(250, 248, 240));
    // An empty drawing still gives a blank picture; returning here also protects the read of
    // points[0] below.
    if (drawing.points.empty()) return image.SavePng(pngPath, error);

    float min_x = drawing.points[0].x, max_x = min_x, min_y = drawing.points[0].y, max_y = min_y;
    for (const auto& p : drawing.points) {
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }
    // The tiny floor keeps the scale finite when all points coincide; they then land in the
    // centre.
    const float side = std::max({max_x - min_x, max_y - min_y, 1e-6f});
    // The longer side fills 256 - 48 = 208 pixels.
    const float scale = (kSize - 2 * kMargin) / side;
    // Y grows upwards in the drawing and downwards in the picture.
    auto to_pixel = [&](const Arcwyn::Gestures::Point& p) {
        return engine::Vec2{kSize / 2.0f + (p.x - (min_x + max_x) / 2) * scale,
                            kSize / 2.0f - (p.y - (min_y + max_y) / 2) * scale};
    };

    const engine::Color palette[] = {engine::Color::Rgb(40, 90, 200), engine::Color::Rgb(210, 70, 50),
                                     engine::Color::Rgb(40, 150, 80), engine::Color::Rgb(160, 80, 180)};
    // The map sorts by id, so order separately keeps the sequence in which strokes were begun.
    std::map<int32_t, std::vector<engine::Vec2>> strokes;  // in stroke order of first appearance
    std::vector<int32_t> order;
    for (const auto& p : drawing.points) {
        if (!strokes.count(p.strokeId)) order.push_back(p.strokeId);
        strokes[p.strokeId].push_back(to_pixel(p));
    }
    for (size_t s = 0; s < order.size(); ++s) {
        // Colours repeat after four strokes: the fifth is blue again.
        const engine::Paint paint = engine::Paint::Solid(palette[s % std::size(palette)]);
        const std::vector<engine::Vec2>& line = strokes[order[s]];
        image.DrawPolyline(line, 4, paint);
        image.FillCircle(line.front(), 6, paint);
    }
    return image.SavePng(pngPath, error);
}

}  // namespace gesture_tool
