// The gesture templates the game ships: complete, readable, at fight scale, and telling the
// shapes apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <random>
#include <set>

#include "engine/platform/resources.h"
#include "gesture/gesture_file.h"
#include "gesture/recognizer.h"
#include "tests/gesture/plain_recognizer.h"
#include "tools/gestures/acceptance_study.h"
#include "tools/gestures/confusion.h"

namespace {

using namespace Arcwyn::Gestures;

// The shipped set as the fight loads it: every text resource under "xmls/", sorted by path.
std::vector<gesture_tool::LoadedGesture> LoadShipped() {
    std::vector<gesture_tool::LoadedGesture> out;
    for (const engine::Resources::TextAsset& asset : engine::Resources::LoadAllText("xmls")) {
        std::string error;
        std::optional<GestureDrawing> drawing = ParseGestureText(asset.text, &error);
        EXPECT_TRUE(drawing.has_value()) << asset.path << ": " << error;
        if (drawing) out.push_back({asset.path, std::move(*drawing)});
    }
    return out;
}

const std::vector<gesture_tool::LoadedGesture>& Shipped() {
    static const std::vector<gesture_tool::LoadedGesture> shipped = LoadShipped();
    return shipped;
}

TEST(ShippedTemplates, EveryGestureNameHasSeveralTemplatesAndNothingElse) {
    const std::set<std::string> names = {"Line",   "Vertical Line", "V",     "Caret", "Circle", "Triangle", "Square",
                                         "Zigzag", "Spiral",        "Cross", "Plus",  "Star",   "Heart",    "Arrow"};
    std::map<std::string, int> count;
    for (const auto& g : Shipped()) ++count[g.drawing.name];
    for (const std::string& name : names) EXPECT_GE(count[name], 2) << name;
    for (const auto& [name, n] : count) EXPECT_TRUE(names.count(name)) << "unexpected gesture name \"" << name << "\"";
}

TEST(ShippedTemplates, FileNamesFollowTheGestureNames) {
    for (const auto& g : Shipped()) {
        // "xmls/Vertical_Line~3.xml" holds "Vertical_Line~3", read back as "Vertical Line".
        std::string stem = g.path.substr(g.path.rfind('/') + 1);
        stem = stem.substr(0, stem.rfind('.'));
        std::string expected = stem.substr(0, stem.rfind('~'));
        std::replace(expected.begin(), expected.end(), '_', ' ');
        EXPECT_EQ(g.drawing.name, expected) << g.path;
        EXPECT_NE(stem.find('~'), std::string::npos) << g.path;
    }
}

TEST(ShippedTemplates, AreDrawnAtFightScale) {
    for (const auto& g : Shipped()) {
        ASSERT_GE(g.drawing.points.size(), 20u) << g.path;
        float min_x = 1e9f, max_x = -1e9f, min_y = 1e9f, max_y = -1e9f;
        for (const Point& p : g.drawing.points) {
            min_x = std::min(min_x, p.x);
            max_x = std::max(max_x, p.x);
            min_y = std::min(min_y, p.y);
            max_y = std::max(max_y, p.y);
        }
        const float side = std::max(max_x - min_x, max_y - min_y);
        EXPECT_GE(side, 3.0f) << g.path;
        EXPECT_LE(side, 4.0f) << g.path;
    }
}

// A quality gate on the data: distorted copies of every template, classified against all
// the others, must come out right at least 98% of the time.
TEST(ShippedTemplates, TellTheShapesApart) {
    const gesture_tool::ConfusionReport report =
        gesture_tool::MeasureConfusion(Shipped(), 8, gesture_tool::DistortionOptions{}, 11);
    std::string worst;
    for (const auto& [pair, n] : report.MostConfused()) {
        if (worst.size() < 200) worst += pair.first + " -> " + pair.second + ": " + std::to_string(n) + "; ";
    }
    EXPECT_GE(report.accuracy(), 0.98) << report.correct << " of " << report.samples << "; " << worst;
}

// A quality gate on the data and the acceptance rules: at the default strictness, distorted
// copies of the templates cast, and scribbles, taps and tiny shapes do not. (People's drawings
// are measured with `arcwyn-gestures acceptance` on the unistroke logs.)
TEST(ShippedTemplates, CastTheirShapesAndTurnDownScribblesAndTaps) {
    const gesture_tool::AcceptanceStudy study = gesture_tool::RunAcceptanceStudy({}, Shipped(), 150, 2, 5);
    const gesture_tool::AcceptanceFigures f =
        gesture_tool::FiguresAt(study, AcceptanceThreshold(kDefaultStrictness));
    EXPECT_GE(f.distortedCast.percent(), 99.0) << f.distortedCast.hits << " of " << f.distortedCast.total;
    EXPECT_GE(f.scribblesRejected.percent(), 90.0) << f.scribblesRejected.hits << " of " << f.scribblesRejected.total;
    EXPECT_EQ(f.tapsRejected.percent(), 100.0);
    EXPECT_EQ(f.tinyRejected.percent(), 100.0);
}

// On real templates the fast recognizer gives the plain one's answers, bit for bit.
TEST(ShippedTemplates, FastAndPlainRecognizersAgree) {
    TrainingSet set;
    for (const auto& g : Shipped()) set.emplace_back(g.drawing.points, g.drawing.name);
    std::mt19937 rng(4);
    for (int c = 0; c < 40; ++c) {
        const auto& source = Shipped()[rng() % Shipped().size()].drawing.points;
        const GestureTemplate candidate(gesture_tool::Distort(source, gesture_tool::DistortionOptions{}, rng), "");
        const Classification fast = Classify(candidate, set);
        const Classification plain = plain_recognizer::Classify(candidate, set);
        EXPECT_EQ(fast.name, plain.name);
        EXPECT_EQ(std::bit_cast<uint32_t>(fast.score), std::bit_cast<uint32_t>(plain.score));
    }
}

}  // namespace
