// The autoplay bot's drawings: what it draws from a shipped template, with its noise, is still
// recognised as that template's gesture, stroke for stroke.
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/resources.h"
#include "gesture/gesture_file.h"
#include "gesture/recognizer.h"
#include "scenes/survival_autoplay.h"

using namespace Arcwyn::Gestures;

namespace {

TrainingSet ShippedTemplates() {
    TrainingSet set;
    for (const auto& asset : engine::Resources::LoadAllText("xmls"))
        if (auto t = ReadGestureFromText(asset.text)) set.push_back(std::move(*t));
    return set;
}

}  // namespace

TEST(AutoplayDrawing, KeepsTheStrokesAndStaysInsideItsBox) {
    const TrainingSet set = ShippedTemplates();
    ASSERT_FALSE(set.empty());
    engine::Rng rng(5);
    for (const GestureTemplate& t : set) {
        const auto strokes = autoplay::PlanDrawing(t.points(), {640, 400}, 200, rng);
        std::set<int> ids;
        size_t points = 0;
        for (const auto& p : t.points()) ids.insert(p.strokeId);
        for (const auto& s : strokes) {
            points += s.size();
            for (const auto& p : s) {
                EXPECT_NEAR(p.x, 640, 200) << t.name();
                EXPECT_NEAR(p.y, 400, 200) << t.name();
            }
        }
        EXPECT_EQ(points, t.points().size()) << t.name();
        EXPECT_GE(strokes.size(), ids.size()) << t.name();
    }
}

TEST(AutoplayDrawing, NoisyDrawingsAreRecognisedAsTheirGesture) {
    const TrainingSet set = ShippedTemplates();
    engine::Rng rng(11);
    int drawn = 0, recognised = 0;
    for (const GestureTemplate& t : set) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            std::vector<Point> raw;
            int stroke = 0;
            for (const auto& s : autoplay::PlanDrawing(t.points(), {640, 400}, 220, rng)) {
                // The first point of a stroke is where the finger lands; the driver records none there.
                for (size_t i = 1; i < s.size(); ++i) raw.push_back({s[i].x, s[i].y, stroke});
                ++stroke;
            }
            ++drawn;
            recognised += Classify(GestureTemplate(raw, ""), set).name == t.name();
        }
    }
    // The bot must nearly always cast what it meant to.
    EXPECT_GE(recognised, drawn * 95 / 100) << recognised << " of " << drawn;
}
