/*
 * Judges groups of drawings against one template set, then counts what share of each group casts
 * or is rejected at a given threshold. RunAcceptanceStudy does the judging once: it brings human
 * logs and templates to screen fractions, passes each drawing through Judge and stores the
 * Outcome. FiguresAt only rereads those outcomes, so one study serves many thresholds. Distorted
 * copies, scribbles, taps and tiny shapes all draw from one generator in a fixed order, so
 * reordering those sections changes the figures for the same seed.
 */
#include "tools/gestures/acceptance_study.h"

#include "tools/gestures/confusion.h"

namespace gesture_tool {

using Arcwyn::Gestures::AcceptanceRules;
using Arcwyn::Gestures::JudgeDrawing;
using Arcwyn::Gestures::Point;
using Arcwyn::Gestures::TrainingSet;

namespace {

// The logs were drawn on a Pocket PC screen of about 4.5 pixels per millimetre; a 6-inch 16:9
// phone held sideways is 74.7 mm high. Their pixels become fractions of that phone's height.
constexpr float kLogPixelsPerShorterSide = 4.5f * 74.7f;
// The fight shows 10 world units from the bottom of the screen to the top.
constexpr float kWorldUnitsPerShorterSide = 10.0f;

Outcome Judge(const Drawing& drawing, const TrainingSet& set) {
    AcceptanceRules rules;
    // With 0 here the score is left for CastsAt to compare, so one judgement can be reused at each
    // threshold.
    rules.threshold = 0;
    rules.minExtent = Arcwyn::Gestures::kSmallestShapeOfScreen;
    const Arcwyn::Gestures::Judgement j = JudgeDrawing(drawing, set, rules);
    return {j.verdict, j.nearest.name, j.nearest.score};
}

// Scales about the origin without moving the drawing. A log point at y = 168.075 pixels, with the
// divisor 336.15 and flipY set, ends at y = -0.5.
Drawing Scaled(const Drawing& drawing, float factor, bool flipY) {
    Drawing out = drawing;
    for (Point& p : out) {
        p.x *= factor;
        p.y *= flipY ? -factor : factor;
    }
    return out;
}

}  // namespace

AcceptanceStudy RunAcceptanceStudy(const std::vector<DatasetSample>& human, const std::vector<LoadedGesture>& templates,
                                   int perKind, int distortedPerTemplate, uint32_t seed) {
    // Nothing is left out of this set: a distorted copy is also judged against the template it was
    // made from, unlike in MeasureConfusion.
    const TrainingSet set = TemplatesOf(templates);
    std::mt19937 rng(seed);
    AcceptanceStudy study;
    study.templateCount = set.size();
    for (const DatasetSample& s : human) {
        const auto shared = SharedShapeNames().find(s.type);
        if (shared == SharedShapeNames().end()) continue;
        // The logs are screen pixels with y down; the fight draws with y up.
        study.human.emplace_back(shared->second, Judge(Scaled(s.points, 1 / kLogPixelsPerShorterSide, true), set));
    }
    const DistortionOptions distortion;
    for (const LoadedGesture& g : templates) {
        const Drawing drawing = Scaled(g.drawing.points, 1 / kWorldUnitsPerShorterSide, false);
        for (int i = 0; i < distortedPerTemplate; ++i)
            study.distorted.emplace_back(g.drawing.name, Judge(Distort(drawing, distortion, rng), set));
    }
    for (const ScribbleKind kind : kScribbleKinds)
        for (int i = 0; i < perKind; ++i) study.scribbles[kind].push_back(Judge(Scribble(kind, rng), set));
    for (int i = 0; i < perKind; ++i) study.taps.push_back(Judge(Tap(rng), set));
    // For an empty set size() - 1 wraps to the largest size_t; the loop condition below then keeps
    // pick from being used as an index.
    std::uniform_int_distribution<size_t> pick(0, templates.size() - 1);
    std::uniform_real_distribution<float> tinySize(0.02f, 0.07f);
    for (int i = 0; i < perKind && !templates.empty(); ++i)
        study.tiny.push_back(Judge(ScaledTo(templates[pick(rng)].drawing.points, tinySize(rng)), set));
    return study;
}

AcceptanceFigures FiguresAt(const AcceptanceStudy& study, float threshold) {
    AcceptanceFigures f;
    for (const auto& [truth, o] : study.human) {
        f.humanCast.Add(o.CastsAt(threshold));
        // Counted over all human drawings, not just those that cast: with 10 drawings, 8 casting
        // and 6 of those named rightly, this is 60% beside a humanCast of 80%.
        f.humanRight.Add(o.CastsAt(threshold) && o.nearest == truth);
    }
    for (const auto& [truth, o] : study.distorted) f.distortedCast.Add(o.CastsAt(threshold));
    for (const auto& [kind, outcomes] : study.scribbles) {
        for (const Outcome& o : outcomes) {
            f.rejectedByKind[kind].Add(!o.CastsAt(threshold));
            f.scribblesRejected.Add(!o.CastsAt(threshold));
            f.scribblesAndTapsRejected.Add(!o.CastsAt(threshold));
        }
    }
    for (const Outcome& o : study.taps) {
        f.tapsRejected.Add(!o.CastsAt(threshold));
        f.scribblesAndTapsRejected.Add(!o.CastsAt(threshold));
    }
    for (const Outcome& o : study.tiny) f.tinyRejected.Add(!o.CastsAt(threshold));
    return f;
}

}  // namespace gesture_tool
