#include "gesture/gesture_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Arcwyn::Gestures {
namespace {

struct Box {
    float min_x, max_x, min_y, max_y;
};

Box BoundsOf(const GestureTemplate::Cloud& cloud) {
    Box b{cloud[0].x, cloud[0].x, cloud[0].y, cloud[0].y};
    for (const Point& p : cloud) {
        b.min_x = std::min(b.min_x, p.x);
        b.max_x = std::max(b.max_x, p.x);
        b.min_y = std::min(b.min_y, p.y);
        b.max_y = std::max(b.max_y, p.y);
    }
    return b;
}

TEST(GestureTemplate, ResamplesAStraightStrokeToEvenSteps) {
    // Two raw points at x 0 and 4: scaled to [0, 1], centred on their centroid 0.5.
    const std::vector<Point> raw = {{0, 0, 0}, {4, 0, 0}};
    const GestureTemplate t(raw, "Line");
    ASSERT_EQ(t.points().size(), 32u);
    for (int k = 0; k < 32; ++k) {
        EXPECT_NEAR(t.points()[static_cast<size_t>(k)].x, -0.5f + static_cast<float>(k) / 31.0f, 1e-6f) << k;
        EXPECT_EQ(t.points()[static_cast<size_t>(k)].y, 0.0f);
    }
    EXPECT_EQ(t.name(), "Line");
}

TEST(GestureTemplate, ScalesByTheLargerSideAndKeepsTheAspect) {
    // A 4 x 2 rectangle outline becomes 1 x 0.5, whatever its position.
    const std::vector<Point> raw = {{10, 20, 0}, {14, 20, 0}, {14, 22, 0}, {10, 22, 0}, {10, 20, 0}};
    const Box b = BoundsOf(GestureTemplate(raw, "").points());
    EXPECT_NEAR(b.max_x - b.min_x, 1.0f, 1e-6f);
    EXPECT_NEAR(b.max_y - b.min_y, 0.5f, 1e-6f);
}

TEST(GestureTemplate, CentresOnTheCentroidOfTheRawPoints) {
    // Raw points bunched at the left: the centroid is 1.1/3 of the way, not the middle.
    const std::vector<Point> raw = {{0, 0, 0}, {0.1f, 0, 0}, {1, 0, 0}};
    const Box b = BoundsOf(GestureTemplate(raw, "").points());
    EXPECT_NEAR(b.min_x, -1.1f / 3.0f, 1e-6f);
    EXPECT_NEAR(b.max_x, 1.0f - 1.1f / 3.0f, 1e-6f);
}

TEST(GestureTemplate, TheJumpBetweenStrokesIsNotPath) {
    // Two parallel strokes of equal length: half the points on each, none in between.
    const std::vector<Point> raw = {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {1, 1, 1}};
    const GestureTemplate t(raw, "");
    int bottom = 0, top = 0;
    for (const Point& p : t.points()) {
        if (std::fabs(p.y + 0.5f) < 1e-6f) ++bottom;
        if (std::fabs(p.y - 0.5f) < 1e-6f) ++top;
    }
    EXPECT_EQ(bottom + top, 32);
    EXPECT_EQ(bottom, 16);
    // Stroke numbers follow the path.
    EXPECT_EQ(t.points().front().strokeId, 0);
    EXPECT_EQ(t.points().back().strokeId, 1);
}

TEST(GestureTemplate, CloudsWithoutPathLengthLieAtTheOrigin) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::vector<Point>> clouds = {
        {},                                          // nothing drawn
        {{3, 4, 0}},                                 // one point
        {{3, 4, 0}, {3, 4, 0}, {3, 4, 0}},           // all equal
        {{0, 0, 0}, {1, 1, 1}, {2, 0, 2}},           // only one-point strokes
        {{inf, 0, 0}, {std::nanf(""), 1, 0}},        // no finite point
    };
    for (size_t c = 0; c < clouds.size(); ++c) {
        const GestureTemplate t(clouds[c], "Dot");
        for (const Point& p : t.points()) {
            EXPECT_EQ(p.x, 0.0f) << "cloud " << c;
            EXPECT_EQ(p.y, 0.0f) << "cloud " << c;
        }
    }
}

TEST(GestureTemplate, StaysFiniteForExtremeInput) {
    const float nan = std::nanf("");
    const std::vector<std::vector<Point>> clouds = {
        {{-3e38f, -3e38f, 0}, {3e38f, 3e38f, 0}},          // a box wider than the float range
        {{0, 0, 0}, {1e-40f, 0, 0}, {2e-40f, 1e-40f, 0}},  // tiny, denormal steps
        {{0, 0, 0}, {nan, 5, 0}, {1, 0, 0}},               // a bad sample inside a stroke is skipped
        {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}},      // repeated points
    };
    for (size_t c = 0; c < clouds.size(); ++c) {
        const GestureTemplate t(clouds[c], "");
        for (const Point& p : t.points()) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "cloud " << c;
            EXPECT_LE(std::fabs(p.x), 1.0f);
            EXPECT_LE(std::fabs(p.y), 1.0f);
        }
    }
    // The skipped sample leaves the straight stroke from 0 to 1.
    const GestureTemplate skipped(clouds[2], "");
    EXPECT_NEAR(skipped.points().front().x, -0.5f, 1e-6f);
    EXPECT_NEAR(skipped.points().back().x, 0.5f, 1e-6f);
}

TEST(GestureTemplate, KeepsItsNameAsGiven) {
    EXPECT_EQ(GestureTemplate(std::vector<Point>{{0, 0, 0}, {1, 0, 0}}, "Fire_Ball~2").name(), "Fire_Ball~2");
}

}  // namespace
}  // namespace Arcwyn::Gestures
