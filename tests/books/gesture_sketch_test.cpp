#include <gtest/gtest.h>

#include "ui/gesture_sketch.h"

using Arcwyn::Gestures::Point;
using Arcwyn::UI::DrawGesture;
using Arcwyn::UI::DrawGesturePart;
using Arcwyn::UI::GestureSketch;

namespace {

// The share of opaque pixels in a box of the picture.
float Coverage(const engine::Image2D& image, int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) lit += image.GetPixel(x, y).a > 0.5f;
    return static_cast<float>(lit) / static_cast<float>((x1 - x0) * (y1 - y0));
}

TEST(GestureSketch, StrokesKeepTheirPlaceAndProportionsInsideTheMargin) {
    // A long stroke high up and a short one low on the left, as drawn in the world (y up).
    const std::vector<Point> points = {{0, 2, 0}, {1, 2, 0}, {2, 2, 0}, {0, 0, 1}, {0.4f, 0, 1}};
    const engine::Image2D image = DrawGesture(points, 100);
    ASSERT_EQ(image.width(), 100);
    EXPECT_GT(Coverage(image, 40, 10, 60, 20), 0.2f) << "the long stroke is at the top";
    EXPECT_GT(Coverage(image, 10, 80, 20, 90), 0.2f) << "the short stroke is at the bottom left";
    EXPECT_EQ(Coverage(image, 60, 70, 100, 100), 0.0f) << "nothing where nothing was drawn";
    EXPECT_EQ(Coverage(image, 0, 0, 100, 3), 0.0f) << "the margin stays clear";
    EXPECT_EQ(Coverage(image, 0, 97, 100, 100), 0.0f);
}

TEST(GestureSketch, DegenerateDrawingsStillGiveAPicture) {
    EXPECT_EQ(Coverage(DrawGesture({}, 32), 0, 0, 32, 32), 0.0f);
    const std::vector<Point> dot = {{1, 1, 0}, {1, 1, 0}};
    const engine::Image2D image = DrawGesture(dot, 64);
    EXPECT_GT(Coverage(image, 30, 30, 34, 34), 0.9f) << "a single point is drawn as a dot in the middle";
}

TEST(GestureSketch, ShippedGesturesHaveASketchAndUnknownNamesNone) {
    const engine::SpritePtr line = GestureSketch("Vertical Line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(GestureSketch("Vertical Line"), line) << "made once";
    // A vertical line is taller than it is wide.
    const engine::Image2D& image = line->image();
    const int w = image.width(), h = image.height();
    EXPECT_GT(Coverage(image, w / 2 - 4, h / 5, w / 2 + 4, h * 4 / 5), 0.5f);
    EXPECT_EQ(Coverage(image, 0, 0, w / 4, h), 0.0f);
    EXPECT_EQ(GestureSketch("vertical line"), nullptr);
    EXPECT_EQ(GestureSketch("Vertical_Line"), nullptr);
}

// A stroke left to right along the top, then one down the right side: the trace draws the first
// stroke before the second, up to the finger, and its last picture is the whole sketch.
TEST(GestureSketch, APartDrawingFollowsTheStrokesInOrder) {
    const std::vector<Point> points = {{0, 2, 0}, {2, 2, 0}, {2, 2, 1}, {2, 0, 1}};
    const engine::Image2D quarter = DrawGesturePart(points, 100, 0.25f);
    EXPECT_GT(Coverage(quarter, 15, 10, 35, 20), 0.2f) << "the start of the first stroke";
    EXPECT_EQ(Coverage(quarter, 65, 10, 80, 20), 0.0f) << "not yet the end of it";
    EXPECT_EQ(Coverage(quarter, 80, 50, 90, 85), 0.0f) << "nor the second stroke";
    const engine::Image2D threeQuarters = DrawGesturePart(points, 100, 0.75f);
    EXPECT_GT(Coverage(threeQuarters, 65, 10, 80, 20), 0.2f);
    EXPECT_GT(Coverage(threeQuarters, 80, 30, 90, 45), 0.2f) << "the second stroke has begun";
    EXPECT_EQ(Coverage(threeQuarters, 80, 70, 90, 85), 0.0f);
    EXPECT_EQ(DrawGesturePart(points, 100, 1.0f).pixels(), DrawGesture(points, 100).pixels());
}

}  // namespace
