#pragma once
// A small picture of how a gesture is drawn, for the spell book: the first shipped template of
// that name (resources "xmls/" in path order) drawn as strokes in a square, each stroke's start
// marked with a dot.
#include <span>
#include <string>

#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "gesture/point.h"

namespace Arcwyn::UI {

// Made once per name and kept for the run; null when no shipped template has the name.
engine::SpritePtr GestureSketch(const std::string& gestureName);

// The points of the first shipped template of that name (empty when there is none).
std::span<const Gestures::Point> ShippedDrawing(const std::string& gestureName);

// How the strokes look: widths as fractions of the picture's size; an outline of width 0 and a
// glow of width 0 are left out.
struct SketchStyle {
    engine::Color stroke = engine::Color::Rgb(255, 244, 214);
    float thickness = 0.045f;
    engine::Color startDot = engine::Color::Rgb(255, 196, 64);
    engine::Color outline = engine::Color::Clear();
    float outlineThickness = 0;
    engine::Color glow = engine::Color::Rgb(120, 170, 255);
    float glowStrength = 0.8f;
    float margin = 0.14f;
};

// The strokes of `points` (world y up) fitted, with their proportions kept, into a square of
// `size` pixels with a margin; a clear image when there are no points.
engine::Image2D DrawGesture(std::span<const Gestures::Point> points, int size, const SketchStyle& style = {});

// The same picture while it is being drawn: only the first `fraction` of the path (0 to 1, in
// drawing order), with a bright dot where the finger is. The frame of the whole drawing is kept,
// so the pictures of one drawing line up.
engine::Image2D DrawGesturePart(std::span<const Gestures::Point> points, int size, float fraction,
                                const SketchStyle& style = {});

}  // namespace Arcwyn::UI
