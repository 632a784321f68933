/*
 * Builds random point lists in three steps: RawScribble draws a figure in units of its own,
 * ScaledTo resizes it about its middle, and PlacedOnScreen slides it to a random spot. Because
 * size and place come last, the raw generators need not care about scale. The caller's random
 * engine is the only state that carries over, and every draw advances it, so adding, dropping or
 * reordering a draw changes what a given seed yields from there on. Tap skips this path and works
 * in screen units directly.
 */
#include "tools/gestures/non_shapes.h"

#include <algorithm>
#include <cmath>

#include "gesture/acceptance.h"

namespace gesture_tool {

using Arcwyn::Gestures::Point;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kScreenAspect = 16.0f / 9;  // the longer side, in shorter sides

struct Vec {
    float x = 0;
    float y = 0;
};

// The distribution is built afresh on each call, so nothing is remembered outside the engine. low
// must not exceed high.
float Uniform(std::mt19937& rng, float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); }
// Both ends can come up: Whole(rng, 3, 7) gives 3, 4, 5, 6 or 7.
int Whole(std::mt19937& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

// Straight runs through the corners, one point every `step`, as one stroke.
void AddPolyline(Drawing& out, const std::vector<Vec>& corners, int stroke, float step) {
    // Each run leaves out its end point because the next run starts there; the last corner is
    // added after the loop. corners must not be empty.
    for (size_t i = 1; i < corners.size(); ++i) {
        const Vec a = corners[i - 1], b = corners[i];
        // Rounding down widens the gap a little: a run of 0.05 with step 0.02 gives n = 2 and
        // points 0.025 apart. The floor of 1 keeps runs shorter than a step and avoids a division
        // by zero.
        const int n = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / step));
        for (int k = 0; k < n; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(n);
            out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), stroke});
        }
    }
    out.push_back({corners.back().x, corners.back().y, stroke});
}

// The raw scribble, of any size and place; Scribble() sizes and places it.
Drawing RawScribble(ScribbleKind kind, std::mt19937& rng) {
    Drawing out;
    switch (kind) {
        case ScribbleKind::Tangle: {
            // A hand circling a spot: momentum, random pushes, pulled back towards the middle.
            Vec at, velocity;
            const float pull = Uniform(rng, 0.02f, 0.08f);
            for (int i = 0, n = Whole(rng, 80, 200); i < n; ++i) {
                // The damping of 0.95 keeps the speed bounded, and the pull grows with the
                // distance from the origin, so the path cannot drift away for good.
                velocity.x = 0.95f * (velocity.x + Uniform(rng, -0.3f, 0.3f) - pull * at.x);
                velocity.y = 0.95f * (velocity.y + Uniform(rng, -0.3f, 0.3f) - pull * at.y);
                at.x += velocity.x;
                at.y += velocity.y;
                out.push_back({at.x, at.y, 0});
            }
            break;
        }
        case ScribbleKind::Scratch: {
            const float angle = Uniform(rng, 0, kPi), drift = Uniform(rng, 0.2f, 0.6f);
            const int runs = Whole(rng, 8, 20);
            std::vector<Vec> corners;
            for (int i = 0; i <= runs; ++i) {
                // Odd corners lie 0.3 to 0.5 to one side and even ones as far to the other, while
                // across creeps from 0 to drift, so the runs sweep sideways.
                const float along = (i % 2 ? 0.5f : -0.5f) * Uniform(rng, 0.6f, 1.0f);
                const float across = drift * static_cast<float>(i) / static_cast<float>(runs) + Uniform(rng, -0.02f, 0.02f);
                corners.push_back({along * std::cos(angle) - across * std::sin(angle),
                                   along * std::sin(angle) + across * std::cos(angle)});
            }
            AddPolyline(out, corners, 0, 0.02f);
            break;
        }
        case ScribbleKind::Wander: {
            Vec at;
            float heading = Uniform(rng, 0, 2 * kPi), turn = 0;
            for (int i = 0, n = Whole(rng, 50, 130); i < n; ++i) {
                // Smoothing the turn rate instead of the heading makes bends build up and fade
                // gradually.
                turn = 0.9f * (turn + Uniform(rng, -0.4f, 0.4f));
                heading += turn;
                at.x += std::cos(heading);
                at.y += std::sin(heading);
                out.push_back({at.x, at.y, 0});
            }
            break;
        }
        case ScribbleKind::Jagged: {
            std::vector<Vec> corners;
            for (int i = 0, n = Whole(rng, 6, 10); i < n; ++i) corners.push_back({Uniform(rng, 0, 1), Uniform(rng, 0, 1)});
            AddPolyline(out, corners, 0, 0.02f);
            break;
        }
        case ScribbleKind::Doodle: {
            // x and y swing at separate rates and phases, which gives looping curves inside the
            // square from -1 to 1.
            const float fx = Uniform(rng, 1, 4), fy = Uniform(rng, 1, 4);
            const float px = Uniform(rng, 0, 2 * kPi), py = Uniform(rng, 0, 2 * kPi), length = Uniform(rng, 3, 9);
            constexpr int kSteps = 80;
            for (int i = 0; i < kSteps; ++i) {
                const float t = length * static_cast<float>(i) / kSteps;
                out.push_back({std::sin(fx * t + px), std::sin(fy * t + py), 0});
            }
            break;
        }
        case ScribbleKind::Dabs: {
            // The loop index becomes the stroke id; the other kinds put all their points in stroke
            // 0.
            for (int stroke = 0, n = Whole(rng, 3, 7); stroke < n; ++stroke) {
                const Vec from{Uniform(rng, 0, 1), Uniform(rng, 0, 1)};
                const float angle = Uniform(rng, 0, 2 * kPi), length = Uniform(rng, 0.05f, 0.2f);
                AddPolyline(out, {from, {from.x + length * std::cos(angle), from.y + length * std::sin(angle)}}, stroke, 0.01f);
            }
            break;
        }
    }
    return out;
}

struct Box {
    float min_x, max_x, min_y, max_y;
};

// Reads the first point, so the drawing must not be empty.
Box BoundsOf(const Drawing& drawing) {
    Box b{drawing[0].x, drawing[0].x, drawing[0].y, drawing[0].y};
    for (const Point& p : drawing) {
        b.min_x = std::min(b.min_x, p.x);
        b.max_x = std::max(b.max_x, p.x);
        b.min_y = std::min(b.min_y, p.y);
        b.max_y = std::max(b.max_y, p.y);
    }
    return b;
}

// Moved so that its bounding box lies at a random place on the screen.
Drawing PlacedOnScreen(Drawing drawing, std::mt19937& rng) {
    const Box b = BoundsOf(drawing);
    // A drawing 0.6 wide gets its left edge between 0 and about 1.18. One wider than the screen
    // has no room to move and starts at 0; without the max the range would be reversed.
    const float dx = Uniform(rng, 0, std::max(0.0f, kScreenAspect - (b.max_x - b.min_x))) - b.min_x;
    const float dy = Uniform(rng, 0, std::max(0.0f, 1 - (b.max_y - b.min_y))) - b.min_y;
    for (Point& p : drawing) {
        p.x += dx;
        p.y += dy;
    }
    return drawing;
}

}  // namespace

std::string NameOf(ScribbleKind kind) {
    switch (kind) {
        case ScribbleKind::Tangle: return "tangle";
        case ScribbleKind::Scratch: return "scratch";
        case ScribbleKind::Wander: return "wander";
        case ScribbleKind::Jagged: return "jagged";
        case ScribbleKind::Doodle: return "doodle";
        case ScribbleKind::Dabs: return "dabs";
    }
    return "?";
}

Drawing ScaledTo(const Drawing& drawing, float size) {
    const float extent = Arcwyn::Gestures::DrawingExtent(drawing);
    // A lone point or an empty drawing has no size to scale, and dividing by its extent would
    // fail.
    if (drawing.empty() || extent <= 0) return drawing;
    const Box b = BoundsOf(drawing);
    // With extent 8 and size 0.4, k is 0.05, so a point 4 right of the centre ends up 0.2 right of
    // it.
    const float cx = (b.min_x + b.max_x) / 2, cy = (b.min_y + b.max_y) / 2, k = size / extent;
    Drawing out = drawing;
    for (Point& p : out) {
        p.x = cx + (p.x - cx) * k;
        p.y = cy + (p.y - cy) * k;
    }
    return out;
}

Drawing Scribble(ScribbleKind kind, std::mt19937& rng) {
    const float size = Uniform(rng, 0.25f, 0.6f);
    return PlacedOnScreen(ScaledTo(RawScribble(kind, rng), size), rng);
}

Drawing Tap(std::mt19937& rng) {
    const Point at{Uniform(rng, 0, kScreenAspect), Uniform(rng, 0, 1), 0};
    Drawing out;
    // Each point strays from the same spot, not from the point before, so the spread does not grow
    // with the count.
    for (int i = 0, n = Whole(rng, 1, 6); i < n; ++i)
        out.push_back({at.x + Uniform(rng, -0.0075f, 0.0075f), at.y + Uniform(rng, -0.0075f, 0.0075f), 0});
    return out;
}

}  // namespace gesture_tool
