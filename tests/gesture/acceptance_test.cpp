// Which drawings may cast: too small, not close enough, too busy, or a shape; the evenly spaced
// points a drawing is compared from; the strictness levels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gesture/acceptance.h"

namespace {

using namespace Arcwyn::Gestures;

// A polyline through the corners, a point every `step`, as one stroke.
std::vector<Point> Polyline(const std::vector<Point>& corners, float step = 0.05f, int stroke = 0) {
    std::vector<Point> out;
    for (size_t i = 1; i < corners.size(); ++i) {
        const Point a = corners[i - 1], b = corners[i];
        const int n = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / step));
        for (int k = 0; k < n; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(n);
            out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), stroke});
        }
    }
    out.push_back({corners.back().x, corners.back().y, stroke});
    return out;
}

const std::vector<Point> kV = Polyline({{0, 2, 0}, {1, 0, 0}, {2, 2, 0}});
const std::vector<Point> kLine = Polyline({{0, 0, 0}, {3, 0, 0}});

TrainingSet VAndLine() { return {TemplateFromDrawing(kV, "V"), TemplateFromDrawing(kLine, "Line")}; }

TEST(Acceptance, EveryKindOfDrawingGetsItsVerdict) {
    const std::vector<Point> tinyV = Polyline({{0, 0.2f, 0}, {0.1f, 0, 0}, {0.2f, 0.2f, 0}}, 0.01f);
    // A line drawn over three times: as close to a line as can be, with three times its ink.
    const std::vector<Point> scrubbed = Polyline({{0, 0, 0}, {3, 0.05f, 0}, {0, 0.1f, 0}, {3, 0.15f, 0}});
    const struct {
        const char* what;
        std::vector<Point> drawing;
        float threshold;
        Verdict verdict;
        const char* nearest;
    } cases[] = {
        {"nothing", {}, 0.9f, Verdict::TooSmall, kNoMatch},
        {"a tap held still", {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, 0.9f, Verdict::TooSmall, kNoMatch},
        {"two points", {{0, 0, 0}, {2, 2, 0}}, 0.9f, Verdict::TooSmall, kNoMatch},
        {"a V under the smallest size", tinyV, 0.9f, Verdict::TooSmall, kNoMatch},
        {"points that are not places", {{NAN, 0, 0}, {INFINITY, 1, 0}, {0, NAN, 0}, {1, 1, 0}}, 0.9f, Verdict::TooSmall, kNoMatch},
        {"a V", kV, 0.9f, Verdict::Casts, "V"},
        {"a V the threshold asks too much of", kV, 1.01f, Verdict::NotClose, "V"},
        {"a line drawn over and over", scrubbed, 0.8f, Verdict::TooBusy, "Line"},
    };
    AcceptanceRules rules;
    rules.minExtent = 0.5f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rules.threshold = c.threshold;
        const Judgement j = JudgeDrawing(c.drawing, VAndLine(), rules);
        EXPECT_EQ(j.verdict, c.verdict);
        EXPECT_EQ(j.nearest.name, c.nearest);
        EXPECT_EQ(j.castName(), c.verdict == Verdict::Casts ? c.nearest : kNoMatch);
    }
    const Judgement none = JudgeDrawing(kV, {}, rules);
    EXPECT_EQ(none.verdict, Verdict::NotClose);
    EXPECT_EQ(none.castName(), kNoMatch);
}

// The allowance is against the busiest template of the name: a drawing with the ink of a long
// zigzag is not too busy for a name that has one.
TEST(Acceptance, InkIsMeasuredAgainstTheBusiestTemplateOfTheName) {
    const std::vector<Point> scrubbed = Polyline({{0, 0, 0}, {3, 0.05f, 0}, {0, 0.1f, 0}, {3, 0.15f, 0}});
    TrainingSet set = VAndLine();
    set.push_back(TemplateFromDrawing(scrubbed, "Line"));
    AcceptanceRules rules;
    rules.threshold = 0.8f;
    EXPECT_EQ(JudgeDrawing(scrubbed, set, rules).verdict, Verdict::Casts);
    EXPECT_NEAR(InkOf(set[1]), 1.0f, 0.01f);  // a straight line at unit size
    EXPECT_NEAR(InkOf(set[2]), 3.0f, 0.15f);  // the 32 points cut the corners a little
}

TEST(Acceptance, EvenlySpacedPointsFollowEachStrokeAtOneStep) {
    // A stroke crowded at its start and sparse at its end, then a second stroke.
    std::vector<Point> drawing;
    for (int i = 0; i <= 20; ++i) drawing.push_back({0.05f * static_cast<float>(i), 0, 0});
    drawing.push_back({3, 0, 0});
    drawing.push_back({3, 1, 1});
    drawing.push_back({3, 2, 1});
    const std::vector<Point> even = EvenlySpaced(drawing);
    const float step = DrawingExtent(drawing) / 64;
    ASSERT_GT(even.size(), 80u);  // 4 units of path at 3/64 a step
    EXPECT_EQ(even.front(), drawing.front());
    EXPECT_EQ(even.back(), drawing.back());
    int strokeStarts = 0;
    for (size_t i = 1; i < even.size(); ++i) {
        if (even[i].strokeId != even[i - 1].strokeId) {
            ++strokeStarts;
            EXPECT_EQ(even[i], (Point{3, 1, 1}));
            EXPECT_EQ(even[i - 1], (Point{3, 0, 0}));
            continue;
        }
        const float gap = std::hypot(even[i].x - even[i - 1].x, even[i].y - even[i - 1].y);
        const bool lastOfStroke = i + 1 == even.size() || even[i + 1].strokeId != even[i].strokeId;
        if (lastOfStroke)
            EXPECT_LE(gap, step * 1.001f);
        else
            EXPECT_NEAR(gap, step, step * 0.001f) << i;
    }
    EXPECT_EQ(strokeStarts, 1);
}

// How fast the hand moved leaves no mark: a circle drawn slowly on one side and quickly on the
// other is compared like one drawn at an even pace.
TEST(Acceptance, ADrawingIsComparedAsIfDrawnAtAnEvenPace) {
    std::vector<Point> uneven, steady;
    for (int i = 0; i <= 200; ++i) {
        const float t = static_cast<float>(i) / 200;
        const float slow = t < 0.5f ? t * 0.5f : 0.25f + (t - 0.5f) * 1.5f;  // bunched up, then spread out
        uneven.push_back({std::cos(6.2831853f * slow), std::sin(6.2831853f * slow), 0});
        steady.push_back({std::cos(6.2831853f * t), std::sin(6.2831853f * t), 0});
    }
    const GestureTemplate a = TemplateFromDrawing(uneven, ""), b = TemplateFromDrawing(steady, "");
    for (size_t i = 0; i < a.points().size(); ++i) {
        EXPECT_NEAR(a.points()[i].x, b.points()[i].x, 0.02f) << i;
        EXPECT_NEAR(a.points()[i].y, b.points()[i].y, 0.02f) << i;
    }
}

TEST(Acceptance, StrictLevelsAskMoreAndAreNamedInOrder) {
    EXPECT_GT(AcceptanceThreshold(Strictness::Strict), AcceptanceThreshold(Strictness::Normal));
    EXPECT_GT(AcceptanceThreshold(Strictness::Normal), AcceptanceThreshold(Strictness::Relaxed));
    EXPECT_EQ(StrictnessName(Strictness::Strict), "strict");
    EXPECT_EQ(StrictnessName(Strictness::Normal), "normal");
    EXPECT_EQ(StrictnessName(Strictness::Relaxed), "relaxed");
    EXPECT_EQ(kDefaultStrictness, Strictness::Normal);
}

}  // namespace
