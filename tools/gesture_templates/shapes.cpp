/*
 * Builds the table of gesture names, each with the many ways a hand may draw that shape. One
 * function per shape gives its base drawings in small coordinates around the origin, y up, varying
 * start point, direction, stroke count and neatness. ShippedShapes then multiplies most of these
 * sets by stretching and tilting. Absolute size is free, as the template writer scales each
 * drawing to one size. The order of drawings matters to that writer, which numbers its files by
 * it: an insertion renumbers those behind it.
 */
#include "tools/gesture_templates/shapes.h"

#include <cmath>

namespace gesture_templates {
namespace {

constexpr double kPi = 3.14159265358979323846;

Drawing One(Stroke s) { return {std::move(s)}; }

std::vector<Drawing> Lines() {
    return {
        One(Polyline({{-1, 0}, {1, 0}})),
        One(Polyline({{1, 0}, {-1, 0}})),
        Rotated(One(Polyline({{-1, 0}, {1, 0}})), 5),
        Rotated(One(Polyline({{-1, 0}, {1, 0}})), -5),
        One(Curve([](double t) { return Vec{t, 0.06 * (1 - t * t)}; }, -1, 1)),   // a slight bow
        One(Curve([](double t) { return Vec{t, -0.05 * (1 - t * t)}; }, 1, -1)),
    };
}

// A turn by -90 takes (-1, 0) to (0, 1) and (1, 0) to (0, -1), so lines drawn from the left now
// run downwards. Tilts and bows carry over, and a new line in Lines adds one here too.
std::vector<Drawing> VerticalLines() {
    std::vector<Drawing> out;
    for (Drawing d : Lines()) out.push_back(Rotated(std::move(d), -90));
    return out;
}

// A "V": two arms meeting at the bottom point.
std::vector<Drawing> Vs() {
    return {
        One(Polyline({{-0.6, 1}, {0, -1}, {0.6, 1}})),
        One(Polyline({{-1, 1}, {0, -1}, {1, 1}})),               // wide
        One(Polyline({{-0.4, 1}, {0, -1}, {0.4, 1}})),           // narrow
        One(Polyline({{-0.6, 1}, {0, -1}, {0.7, 1.2}}, 0.15)),   // rounded bottom, longer right arm
        One(Polyline({{0.6, 1}, {0, -1}, {-0.6, 1}})),           // from the right
        {Polyline({{-0.6, 1}, {0, -1}}), Polyline({{0.6, 1}, {0, -1}})},  // two strokes
        One(Polyline({{-0.55, 0.8}, {0, -1}, {0.65, 1}})),       // uneven arms
        One(Polyline({{-0.45, 0.1}, {0, -1}, {0.75, 1}}, 0.2)),  // a short first arm, rounded bottom
        One(Polyline({{-0.75, 1}, {0, -1}, {0.45, 0.1}}, 0.2)),  // a short second arm
    };
}

// The factor -1 mirrors top and bottom: the V's point at (0, -1) becomes a peak at (0, 1), while
// left and right and the order of the points stay. Each change to Vs therefore changes the carets
// as well.
std::vector<Drawing> Carets() {
    std::vector<Drawing> out;
    for (Drawing d : Vs()) out.push_back(Stretched(std::move(d), 1, -1));
    return out;
}

// Start angles count from the right, so 90 is the top. A sweep beyond 360 either way overlaps the
// start, 380 by 20 degrees; a smaller one leaves a gap, -345 one of 15 degrees.
std::vector<Drawing> Circles() {
    return {
        One(Arc({0, 0}, {1, 1}, 90, 360)),
        One(Arc({0, 0}, {1, 1}, 90, -360)),
        One(Arc({0, 0}, {1, 0.85}, 0, 380)),       // a little past the start
        One(Arc({0, 0}, {0.85, 1}, 200, -345)),    // slightly open
        One(Arc({0, 0}, {1, 1}, 270, 375)),
        One(Arc({0, 0}, {1, 0.92}, 135, -370)),
        One(Arc({0, 0}, {0.9, 1}, 60, 350)),
    };
}

std::vector<Drawing> Triangles() {
    // Outlines close by naming the first corner again at the end. Polyline rounds inner corners
    // only, so the corner where the pen starts and stops stays sharp even with a radius.
    const Vec top{0, 1}, right{1, -0.8}, left{-1, -0.8};
    return {
        One(Polyline({top, right, left, top})),
        One(Polyline({top, left, right, top})),
        One(Polyline({left, top, right, left})),
        One(Polyline({top, {0.8, -0.9}, {-0.8, -0.9}, top}, 0.12)),          // rounded, taller
        One(Polyline({top, {1.2, -0.7}, {-1.2, -0.7}, {0.05, 1.05}})),       // wide, overshooting
        One(Polyline({right, left, top, {0.9, -0.7}})),                      // from the base, slightly open
        One(Polyline({{0.1, 1}, {1, -0.8}, {-1, -0.75}, {0.05, 0.9}}, 0.08)),
    };
}

std::vector<Drawing> Squares() {
    // Clockwise from the top left. In the two-stroke square below, both strokes run from the top
    // left to the bottom right, one round each side.
    const Vec tl{-1, 1}, tr{1, 1}, br{1, -1}, bl{-1, -1};
    return {
        One(Polyline({tl, tr, br, bl, tl})),
        One(Polyline({tl, bl, br, tr, tl})),
        One(Polyline({bl, br, tr, tl, bl})),
        One(Polyline({tr, tl, bl, br, tr}, 0.08)),        // slightly rounded corners
        One(Polyline({tl, tr, br, bl, {-1, 1.15}})),      // overshooting the start
        One(Polyline({tr, tl, bl, br, {1, 0.85}})),       // slightly open
        {Polyline({tl, tr, br}), Polyline({tl, bl, br})}, // two strokes
    };
}

// A sawtooth across: `segments` strokes up and down, starting at the top or the bottom.
Stroke Saw(int segments, bool startTop, double height, double cornerRadius = 0) {
    std::vector<Vec> corners;
    for (int i = 0; i <= segments; ++i) {
        // Even corners lie on the starting side. Four segments from the top with height 0.8 give x
        // = -1, -0.5, 0, 0.5, 1 and y = 0.4, -0.4, 0.4, -0.4, 0.4.
        const bool top = (i % 2 == 0) == startTop;
        corners.push_back({-1 + 2.0 * i / segments, top ? height / 2 : -height / 2});
    }
    return Polyline(corners, cornerRadius);
}

// Saw runs from left to right; the reversed one is what covers drawing from the right. With 5
// segments from the bottom it ends at the top, so reversed it starts at the top right.
std::vector<Drawing> Zigzags() {
    return {
        One(Saw(4, true, 0.8)),
        One(Saw(5, true, 0.8)),
        One(Saw(6, false, 0.7)),
        One(Saw(4, false, 1.0, 0.08)),
        One(Reversed(Saw(5, false, 0.8))),
        One(Saw(6, true, 0.9)),
        One(Saw(3, true, 0.9)),
    };
}

// The turning sense is that of the outward path. Drawn inwards the same points run backwards, so
// the pen turns the other way: anticlockwise with outward false moves clockwise to the centre.
Stroke SpiralStroke(double turns, bool anticlockwise, bool outward, double aspect) {
    const double sign = anticlockwise ? 1 : -1;
    Stroke s = Curve(
        [&](double t) {
            const double angle = sign * t * turns * 2 * kPi;
            // Grows evenly from 0.08 to 1, so neighbouring turns lie 0.92 / turns apart: 0.368 for
            // 2.5 turns.
            const double r = 0.08 + 0.92 * t;
            return Vec{r * std::cos(angle), aspect * r * std::sin(angle)};
        },
        0, 1);
    return outward ? s : Reversed(std::move(s));
}

std::vector<Drawing> Spirals() {
    return {
        One(SpiralStroke(2.5, true, true, 1)),
        One(SpiralStroke(2.5, false, true, 1)),
        One(SpiralStroke(3, true, false, 1)),
        One(SpiralStroke(2, false, false, 0.9)),
        One(SpiralStroke(2.25, true, true, 0.85)),
        One(SpiralStroke(3, false, true, 1)),
    };
}

// A cross in one stroke has a third segment, along one side of the box, that joins the two
// diagonals; the two-stroke forms have none.
std::vector<Drawing> Crosses() {
    return {
        {Polyline({{-1, 1}, {1, -1}}), Polyline({{1, 1}, {-1, -1}})},
        {Polyline({{1, 1}, {-1, -1}}), Polyline({{-1, 1}, {1, -1}})},
        {Polyline({{-1, -1}, {1, 1}}), Polyline({{-1, 1}, {1, -1}})},
        Stretched(Drawing{Polyline({{-1, 1}, {1, -1}}), Polyline({{1, 1}, {-1, -1}})}, 1, 0.8),
        Stretched(Drawing{Polyline({{-1, 1}, {1, -1}}), Polyline({{1, 1}, {-1, -1}})}, 0.8, 1),
        {Polyline({{-1, 1}, {0.9, -1}}), Polyline({{0.85, 1}, {-0.9, -0.9}})},  // crossing off centre
        One(Polyline({{-1, 1}, {1, -1}, {1, 1}, {-1, -1}})),                  // in one stroke, back up the right
        One(Polyline({{1, 1}, {-1, -1}, {-1, 1}, {1, -1}})),                  // ... or up the left
        One(Polyline({{-1, -1}, {1, 1}, {1, -1}, {-1, 1}}, 0.1)),             // from the bottom, rounded turn
    };
}

// Bar first and stem first both appear, as do strokes drawn from either end, because stroke order
// and direction show in the points.
std::vector<Drawing> Pluses() {
    return {
        {Polyline({{-1, 0}, {1, 0}}), Polyline({{0, 1}, {0, -1}})},
        {Polyline({{0, 1}, {0, -1}}), Polyline({{-1, 0}, {1, 0}})},
        {Polyline({{1, 0}, {-1, 0}}), Polyline({{0, -1}, {0, 1}})},
        {Polyline({{-1, 0.2}, {1, 0.2}}), Polyline({{0, 1}, {0, -1}})},      // bar high
        {Polyline({{-1, 0}, {1, 0}}), Polyline({{0.15, 1}, {0.1, -1}})},     // stem right of centre
        Stretched(Drawing{Polyline({{-1, 0}, {1, 0}}), Polyline({{0, 1}, {0, -1}})}, 1, 0.8),
        Rotated(Drawing{Polyline({{-1, 0}, {1, 0}}), Polyline({{0, 1}, {0, -1}})}, 6),
    };
}

// A pentagram drawn in one stroke from one of its points.
Stroke StarStroke(int firstPoint, bool clockwise, double innerJitter) {
    std::vector<Vec> corners;
    // Six corners, the last being the first point again, close the star.
    for (int k = 0; k <= 5; ++k) {
        // Points count anticlockwise from the top, 72 degrees apart. Steps of +2 from 0 visit 0,
        // 2, 4, 1, 3, 0. The 10 keeps the sum from going negative: with steps of -2 from 0, k = 5
        // gives exactly 0.
        const int point = (firstPoint + (clockwise ? 2 : -2) * k + 10) % 5;
        const double angle = kPi / 2 + point * 2 * kPi / 5;
        // Odd corners move out or in. The closing corner, k = 5, is one of them, so with a jitter
        // of 0.08 the stroke ends at radius 1.08 and misses its start at 1.
        const double r = 1 + (k % 2 == 1 ? innerJitter : 0);
        corners.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return Polyline(corners);
}

std::vector<Drawing> Stars() {
    return {
        One(StarStroke(0, true, 0)),
        One(StarStroke(0, false, 0)),
        One(StarStroke(3, true, 0)),   // from the lower right point
        One(StarStroke(2, false, 0.08)),
        Stretched(One(StarStroke(0, true, 0)), 1.1, 0.9),
        Stretched(One(StarStroke(4, true, -0.05)), 0.9, 1.05),
    };
}

// Repeats every 2 pi. At t = 0 it is in the notch, (0, 0.3125); up to pi it goes down the right
// side to the tip at (0, -1.0625), then back up the left.
Vec HeartAt(double t) {
    const double x = 16 * std::pow(std::sin(t), 3);
    const double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    return {x / 16, y / 16};
}

// Swapping the ends of the range reverses the pen, which is how the left half can also run from
// notch to tip. The last heart starts before the notch and ends past it, overlapping by 0.25 in t.
std::vector<Drawing> Hearts() {
    return {
        One(Curve(HeartAt, 0, 2 * kPi)),                       // from the top notch, right lobe first
        One(Curve(HeartAt, 2 * kPi, 0)),                       // left lobe first
        One(Curve(HeartAt, kPi, 3 * kPi)),                     // from the bottom point
        {Curve(HeartAt, 0, kPi), Curve(HeartAt, 2 * kPi, kPi)},  // two halves, both downwards
        Stretched(One(Curve(HeartAt, 0, 2 * kPi)), 1.15, 0.9),
        Stretched(One(Curve(HeartAt, -0.15, 2 * kPi + 0.1)), 0.9, 1.05),
    };
}

std::vector<Drawing> Arrows() {
    // Runs towards the tip at (1, 0), where the head's middle corner also lies. The one-stroke
    // arrow passes the tip twice, retracing its first barb.
    const Stroke shaft = Polyline({{-1, 0}, {1, 0}});
    const Stroke head = Polyline({{0.45, 0.45}, {1, 0}, {0.45, -0.45}});
    return {
        {shaft, head},
        {head, shaft},
        {Reversed(shaft), Reversed(head)},
        {shaft, Polyline({{0.45, 0.45}, {1, 0}}), Polyline({{0.45, -0.45}, {1, 0}})},  // head in two strokes
        One(Polyline({{-1, 0}, {1, 0}, {0.5, 0.45}, {1, 0}, {0.5, -0.45}})),          // all in one stroke
        {shaft, Polyline({{0.6, 0.35}, {1, 0}, {0.6, -0.35}})},                       // small head
        {Polyline({{-1, 0}, {1, 0.03}}), Polyline({{0.35, 0.55}, {1, 0}, {0.35, -0.5}})},  // big head
    };
}

// Every base drawing again at each height-to-width factor: people do not keep proportions.
std::vector<Drawing> InProportions(const std::vector<Drawing>& base, const std::vector<double>& heights) {
    // Whole sets follow each other, one per factor, so the first factor's drawings get the lowest
    // numbers. A factor above 1 makes a drawing taller for its width: nine Vs at 1, 0.75 and 1.3
    // give 27.
    std::vector<Drawing> out;
    for (const double h : heights) {
        for (const Drawing& d : base) out.push_back(Stretched(d, 1, h));
    }
    return out;
}

// The base drawings turned a little either way, as a hand holding the phone at an angle draws.
std::vector<Drawing> Tilted(const std::vector<Drawing>& base, const std::vector<double>& degrees) {
    // Grouped by angle as InProportions is by factor. The untilted base is not added, so it has to
    // come from elsewhere in the table.
    std::vector<Drawing> out;
    for (const double a : degrees) {
        for (const Drawing& d : base) out.push_back(Rotated(d, a));
    }
    return out;
}

std::vector<Drawing> Joined(std::vector<Drawing> a, const std::vector<Drawing>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// Names may hold blanks; the writer puts "_" for them in file names. Squares count 7 drawings at 9
// heights plus 7 at 4 tilts, 91 in all. Tilts are applied to the base proportions only, not to the
// stretched copies. The two line shapes go in as drawn.
std::vector<Shape> ShippedShapes() {
    return {
        {"Line", Lines()},
        {"Vertical Line", VerticalLines()},
        {"V", InProportions(Vs(), {1, 0.75, 1.3})},
        {"Caret", InProportions(Carets(), {1, 0.75, 1.3})},
        {"Circle", InProportions(Circles(), {0.8, 0.9, 1, 1.1, 1.25})},
        {"Triangle", Joined(InProportions(Triangles(), {1, 0.8, 1.25}), Tilted(Triangles(), {-7, 7}))},
        {"Square", Joined(InProportions(Squares(), {0.55, 0.65, 0.75, 0.87, 1, 1.15, 1.3, 1.5, 1.8}),
                           Tilted(Squares(), {-10, -5, 5, 10}))},
        {"Zigzag", InProportions(Zigzags(), {1, 0.75, 1.3})},
        {"Spiral", InProportions(Spirals(), {1, 0.85, 1.15})},
        {"Cross", InProportions(Crosses(), {1, 0.8, 1.25, 1.6})},
        {"Plus", InProportions(Pluses(), {1, 0.8, 1.25})},
        {"Star", InProportions(Stars(), {1, 0.9, 1.1})},
        {"Heart", InProportions(Hearts(), {1, 0.85, 1.15})},
        {"Arrow", InProportions(Arrows(), {1, 0.8, 1.25})},
    };
}

}  // namespace gesture_templates
