#include "gesture/recognizer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <vector>

#include "tests/gesture/drawings.h"
#include "tests/gesture/plain_recognizer.h"

namespace Arcwyn::Gestures {
namespace {

GestureTemplate Line(float x0, float y0, float x1, float y1, const std::string& name) {
    const std::vector<Point> raw = {{x0, y0, 0}, {x1, y1, 0}};
    return GestureTemplate(raw, name);
}

TEST(CloudDistance, IdenticalCloudsAreZeroApart) {
    const GestureTemplate a = testing_drawings::Star("Star");
    EXPECT_EQ(CloudDistance(a, a), 0.0f);
    const TrainingSet set = {a};
    const Classification result = Classify(a, set);
    EXPECT_EQ(result.name, "Star");
    EXPECT_EQ(result.score, 1.0f);
}

// A horizontal and a vertical line, both of 32 points at x (or y) = (2k - 31) / 62 after
// normalisation. Every horizontal point is nearest to whichever vertical point is closest to
// the middle, so the greedy matching takes the vertical points in order of |y| whatever the
// start: the m-th pair costs x_i^2 + a_m^2 with a_m = (2 floor(m/2) + 1) / 62.
TEST(CloudDistance, CrossedLinesMatchTheWorkedOutSum) {
    const GestureTemplate horizontal = Line(0, 0, 3, 0, "Line");
    const GestureTemplate vertical = Line(1, -1, 1, 2, "Vertical Line");
    double expected = 1e9;
    for (int start = 0; start < 32; start += 5) {
        double sum = 0;
        for (int m = 0; m < 32; ++m) {
            const int i = (start + m) % 32;
            const double x = (2.0 * i - 31.0) / 62.0;
            const double a = (2.0 * (m / 2) + 1.0) / 62.0;
            sum += (1.0 - m / 32.0) * (x * x + a * a);
        }
        expected = std::min(expected, sum);
    }
    EXPECT_NEAR(CloudDistance(horizontal, vertical), expected, 1e-5);
    EXPECT_EQ(CloudDistance(horizontal, vertical), CloudDistance(vertical, horizontal));

    const TrainingSet set = {vertical};
    const Classification result = Classify(horizontal, set);
    EXPECT_EQ(result.name, "Vertical Line");
    EXPECT_NEAR(result.score, (2.0 - expected) / 2.0, 1e-5);
}

// A dot against a ring of radius 1/2 around it: every pair costs the radius squared, so the
// sum is r^2 times the sum of the weights, 32 - 31 * 32 / 2 / 32 = 16.5. Points on the
// chords of a 64-gon lie between r cos(pi/64) and r from the centre.
TEST(CloudDistance, ADotAgainstARingCostsTheRadiusSquaredPerWeight) {
    std::vector<Point> ring;
    for (int k = 0; k < 64; ++k) {  // open by one chord, so the raw centroid is the centre
        const double angle = 2.0 * 3.14159265358979 * k / 64.0;
        ring.push_back({static_cast<float>(2.0 * std::cos(angle)), static_cast<float>(2.0 * std::sin(angle)), 0});
    }
    const GestureTemplate circle(ring, "Circle");
    const GestureTemplate dot(std::vector<Point>{{5, 5, 0}}, "");
    const double inner = 0.5 * std::cos(3.14159265358979 / 64.0);
    const float d = CloudDistance(dot, circle);
    EXPECT_GE(d, 16.5 * inner * inner - 1e-5);
    EXPECT_LE(d, 16.5 * 0.25 + 1e-5);

    // Beyond 2, so a set of one template still answers it, with score 0.
    const Classification result = Classify(dot, TrainingSet{circle});
    EXPECT_EQ(result.name, "Circle");
    EXPECT_EQ(result.score, 0.0f);
}

TEST(Classify, EmptySetOrNamelessBestIsNoMatch) {
    const GestureTemplate candidate = Line(0, 0, 1, 0, "");
    EXPECT_EQ(Classify(candidate, {}).name, "No match");
    EXPECT_EQ(Classify(candidate, {}).score, 0.0f);

    const TrainingSet nameless = {Line(0, 0, 1, 0, ""), Line(0, 0, 1, 0, "Line")};
    const Classification result = Classify(candidate, nameless);
    EXPECT_EQ(result.name, "No match");  // the nameless template is nearer first; an equal one does not replace it
    EXPECT_EQ(result.score, 0.0f);
}

TEST(Classify, TheEarliestOfEqualDistancesWins) {
    const GestureTemplate candidate = testing_drawings::Star("");
    const GestureTemplate first = Line(0, 0, 1, 1, "First");
    const GestureTemplate second = Line(0, 0, 1, 1, "Second");
    EXPECT_EQ(Classify(candidate, TrainingSet{first, second}).name, "First");
    EXPECT_EQ(Classify(candidate, TrainingSet{second, first}).name, "Second");
}

TEST(Classify, IgnoresStrokeOrderAndDirection) {
    const TrainingSet set = {testing_drawings::Cross("Cross"), testing_drawings::Plus("Plus")};
    // The same cross drawn from the other ends, second stroke first.
    const std::vector<Point> raw = {{0, 1, 0}, {1, 0, 0}, {1, 1, 1}, {0, 0, 1}};
    const Classification result = Classify(GestureTemplate(raw, ""), set);
    EXPECT_EQ(result.name, "Cross");
    EXPECT_GT(result.score, 0.95f);
}

TEST(Classify, DegenerateCandidatesGetAnAnswer) {
    const TrainingSet set = {testing_drawings::Cross("Cross"), testing_drawings::Plus("Plus")};
    for (const std::vector<Point>& raw :
         {std::vector<Point>{}, std::vector<Point>{{2, 2, 0}}, std::vector<Point>{{2, 2, 0}, {2, 2, 0}}}) {
        const Classification result = Classify(GestureTemplate(raw, ""), set);
        EXPECT_TRUE(result.name == "Cross" || result.name == "Plus");
        EXPECT_TRUE(std::isfinite(result.score));
        EXPECT_EQ(result.name, plain_recognizer::Classify(GestureTemplate(raw, ""), set).name);
    }
}

// The bounds and early stops must never change an answer: same name, same score bit for bit.
TEST(Classify, AgreesExactlyWithThePlainRecognizer) {
    std::mt19937 rng(2024);
    TrainingSet set;
    for (int i = 0; i < 120; ++i) set.push_back(testing_drawings::RandomDrawing(rng, "t" + std::to_string(i % 9)));
    // Exact duplicates make ties that only the order decides.
    set.push_back(set[3]);
    set.insert(set.begin() + 10, set[50]);
    set.push_back(GestureTemplate(std::vector<Point>{{1, 1, 0}}, "dot"));

    for (int c = 0; c < 300; ++c) {
        const GestureTemplate candidate =
            c % 10 == 0 ? set[static_cast<size_t>(c) % set.size()] : testing_drawings::RandomDrawing(rng, "");
        const Classification fast = Classify(candidate, set);
        const Classification plain = plain_recognizer::Classify(candidate, set);
        ASSERT_EQ(fast.name, plain.name) << "candidate " << c;
        ASSERT_EQ(std::bit_cast<uint32_t>(fast.score), std::bit_cast<uint32_t>(plain.score)) << "candidate " << c;
        EXPECT_EQ(CloudDistance(candidate, set[0]), plain_recognizer::GreedyCloudMatch(candidate.points(), set[0].points()));
    }
}

}  // namespace
}  // namespace Arcwyn::Gestures
