#pragma once
// How the fight's acceptance rules sort drawings: people's drawings of the shipped shapes and
// distorted copies of the templates should cast; scribbles, taps and tiny shapes should not.
// Every drawing goes through the fight's own judgement, sized as the fight sees it (fractions
// of the screen's shorter side).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gesture/acceptance.h"
#include "tools/gestures/dataset.h"
#include "tools/gestures/gesture_set.h"
#include "tools/gestures/non_shapes.h"

namespace gesture_tool {

struct Share {
    int hits = 0;
    int total = 0;
    double percent() const { return total == 0 ? 0.0 : 100.0 * hits / total; }
    void Add(bool hit) {
        ++total;
        hits += hit ? 1 : 0;
    }
};

// What one drawing came to, once: whether it was too small or too busy, and its nearest
// template's name and score. Enough to say whether it casts at any threshold.
struct Outcome {
    Arcwyn::Gestures::Verdict verdictAtZero = Arcwyn::Gestures::Verdict::TooSmall;
    std::string nearest;
    float score = 0;
    bool CastsAt(float threshold) const {
        return verdictAtZero == Arcwyn::Gestures::Verdict::Casts && score >= threshold;
    }
};

struct AcceptanceStudy {
    std::vector<std::pair<std::string, Outcome>> human;      // (true gesture name, outcome)
    std::vector<std::pair<std::string, Outcome>> distorted;  // the same for distorted templates
    std::map<ScribbleKind, std::vector<Outcome>> scribbles;
    std::vector<Outcome> taps;
    std::vector<Outcome> tiny;
    size_t templateCount = 0;
};

// Judges every drawing once: the human logs of the shared shapes, `distortedPerTemplate`
// copies of every template, `perKind` scribbles of every kind, `perKind` taps and `perKind`
// templates drawn 2-7% across.
AcceptanceStudy RunAcceptanceStudy(const std::vector<DatasetSample>& human, const std::vector<LoadedGesture>& templates,
                                   int perKind, int distortedPerTemplate, uint32_t seed);

struct AcceptanceFigures {
    Share humanCast, humanRight, distortedCast;
    Share scribblesRejected, tapsRejected, tinyRejected, scribblesAndTapsRejected;
    std::map<ScribbleKind, Share> rejectedByKind;
};

AcceptanceFigures FiguresAt(const AcceptanceStudy& study, float threshold);

}  // namespace gesture_tool
