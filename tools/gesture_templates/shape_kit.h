#pragma once
// Building blocks for drawing gesture shapes as a hand would: polylines with sharp or rounded
// corners, arcs and curves, sampled at an even pen speed, then placed at fight scale.
#include <functional>
#include <vector>

#include "gesture/point.h"

namespace gesture_templates {

struct Vec {
    double x = 0;
    double y = 0;
};

using Stroke = std::vector<Vec>;
using Drawing = std::vector<Stroke>;

// The corner points joined by straight lines, sampled every `step` (in the units of the
// corners). A corner radius above 0 rounds every inner corner.
Stroke Polyline(const std::vector<Vec>& corners, double cornerRadius = 0, double step = 0.08);

// A curve given by f(t) for t in [t0, t1], sampled at about `step` apart.
Stroke Curve(const std::function<Vec(double)>& f, double t0, double t1, double step = 0.08);

// Ellipse arc around `centre` from `startDegrees` through `sweepDegrees` (positive is
// anticlockwise).
Stroke Arc(Vec centre, Vec radii, double startDegrees, double sweepDegrees, double step = 0.08);

Stroke Reversed(Stroke s);

// Rotates every stroke about the origin.
Drawing Rotated(Drawing d, double degrees);
// Stretches horizontally and vertically about the origin.
Drawing Stretched(Drawing d, double sx, double sy);

// Points in fight coordinates (world units, y up): the drawing's larger side becomes `size`
// and its box is centred on `centre`; strokes are numbered from 0 in drawing order.
std::vector<Arcwyn::Gestures::Point> Place(const Drawing& d, double size, Vec centre);

}  // namespace gesture_templates
