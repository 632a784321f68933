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

// The strokes of `points` (world y up) fitted, with their proportions kept, into a square of
// `size` pixels with a margin; a clear image when there are no points.
engine::Image2D DrawGesture(std::span<const Gestures::Point> points, int size);

}  // namespace Arcwyn::UI
