#include "gesture/recognizer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace Arcwyn::Gestures {
namespace {

constexpr int kN = GestureTemplate::kPointCount;
constexpr int kStartStep = 5;  // floor(n^(1 - 0.5))
constexpr int kStarts = (kN + kStartStep - 1) / kStartStep;
constexpr int kMatchings = 2 * kStarts;  // every start, both directions
constexpr float kInitialBest = std::numeric_limits<float>::max();

using Cloud = GestureTemplate::Cloud;

// The weight of the k-th pair in matching order, as published: 1 - k/n.
constexpr std::array<float, kN> MakeWeights() {
    std::array<float, kN> w{};
    for (int k = 0; k < kN; ++k) w[static_cast<size_t>(k)] = 1.0f - static_cast<float>(k) / static_cast<float>(kN);
    return w;
}
constexpr std::array<float, kN> kWeights = MakeWeights();

float SquaredDistance(const Point& a, const Point& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// How far a partial sum may grow and still matter: below `limit`, or up to it when equality
// is enough. Sums of non-negative terms never shrink, so a sum past the cut stays past it.
struct Cut {
    float limit = std::numeric_limits<float>::infinity();
    bool equalIsEnough = false;
    bool Admits(float sum) const { return equalIsEnough ? sum <= limit : sum < limit; }
};

// One greedy matching of `from` onto `to` from point `start`: every point of `from`, in turn,
// takes the nearest point of `to` not yet taken (the first of equals). Stops as soon as the
// sum leaves the cut; the returned value is then not admitted either.
float GreedyMatch(const Cloud& from, const Cloud& to, int start, const Cut& cut) {
    std::array<bool, kN> taken{};
    float sum = 0;
    int i = start;
    for (int k = 0; k < kN; ++k) {
        const Point& p = from[static_cast<size_t>(i)];
        int nearest = -1;
        float nearest_distance = std::numeric_limits<float>::max();
        for (int j = 0; j < kN; ++j) {
            if (taken[static_cast<size_t>(j)]) continue;
            const float d = SquaredDistance(p, to[static_cast<size_t>(j)]);
            if (d < nearest_distance) {
                nearest_distance = d;
                nearest = j;
            }
        }
        if (nearest >= 0) taken[static_cast<size_t>(nearest)] = true;
        sum += kWeights[static_cast<size_t>(k)] * nearest_distance;
        if (!cut.Admits(sum)) return sum;
        i = (i + 1) % kN;
    }
    return sum;
}

// Lower bounds for the 14 matchings between a candidate and a template, from the grid bounds
// of each cloud. Summed in the same order and precision as the matching itself, with terms
// that never exceed the real ones, so a bound never exceeds the matching's computed sum.
struct MatchingBounds {
    std::array<float, kMatchings> perMatching{};
    float lowest = std::numeric_limits<float>::infinity();
};

MatchingBounds BoundMatchings(const GestureTemplate& candidate, const GestureTemplate& model) {
    std::array<float, kN> toModel{};      // candidate point i to its nearest model point
    std::array<float, kN> toCandidate{};  // model point j to its nearest candidate point
    for (size_t i = 0; i < kN; ++i) {
        toModel[i] = model.bounds().NearestSquaredDistanceAtLeast(candidate.bounds().CellOfPoint(i));
        toCandidate[i] = candidate.bounds().NearestSquaredDistanceAtLeast(model.bounds().CellOfPoint(i));
    }
    MatchingBounds out;
    for (int s = 0; s < kStarts; ++s) {
        const int start = s * kStartStep;
        float forward = 0, backward = 0;
        for (int k = 0; k < kN; ++k) {
            const size_t i = static_cast<size_t>((start + k) % kN);
            forward += kWeights[static_cast<size_t>(k)] * toModel[i];
            backward += kWeights[static_cast<size_t>(k)] * toCandidate[i];
        }
        out.perMatching[static_cast<size_t>(2 * s)] = forward;
        out.perMatching[static_cast<size_t>(2 * s + 1)] = backward;
        out.lowest = std::min({out.lowest, forward, backward});
    }
    return out;
}

// The cloud distance, computed only as far as it can still pass `cut`: matchings are tried
// from the most promising bound, and each is dropped once it cannot beat the best so far.
// The result is exact whenever it is admitted by `cut`.
float BoundedDistance(const GestureTemplate& candidate, const GestureTemplate& model, const MatchingBounds& bounds,
                      Cut cut) {
    std::array<int, kMatchings> order{};
    for (int m = 0; m < kMatchings; ++m) order[static_cast<size_t>(m)] = m;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return bounds.perMatching[static_cast<size_t>(a)] < bounds.perMatching[static_cast<size_t>(b)];
    });

    float best = std::numeric_limits<float>::infinity();
    for (const int m : order) {
        if (!cut.Admits(bounds.perMatching[static_cast<size_t>(m)])) break;
        const int start = (m / 2) * kStartStep;
        const float d = m % 2 == 0 ? GreedyMatch(candidate.points(), model.points(), start, cut)
                                   : GreedyMatch(model.points(), candidate.points(), start, cut);
        if (cut.Admits(d) && d < best) {
            best = d;
            // From now on only a strictly smaller matching changes this template's distance.
            cut = {d, false};
        }
    }
    return best;
}

}  // namespace

float CloudDistance(const GestureTemplate& a, const GestureTemplate& b) {
    float best = std::numeric_limits<float>::max();
    for (int start = 0; start < kN; start += kStartStep) {
        best = std::min(best, GreedyMatch(a.points(), b.points(), start, Cut{}));
        best = std::min(best, GreedyMatch(b.points(), a.points(), start, Cut{}));
    }
    return best;
}

Classification Classify(const GestureTemplate& candidate, std::span<const GestureTemplate> trainingSet) {
    if (trainingSet.empty()) return {};

    std::vector<MatchingBounds> bounds;
    bounds.reserve(trainingSet.size());
    size_t most_promising = 0;
    for (size_t t = 0; t < trainingSet.size(); ++t) {
        bounds.push_back(BoundMatchings(candidate, trainingSet[t]));
        if (bounds[t].lowest < bounds[most_promising].lowest) most_promising = t;
    }

    // The answer is the template with the smallest distance, the earliest of equals. Starting
    // with the most promising one gives a tight cut early; the others are then visited in
    // order and mostly ruled out by their bounds alone.
    float best_distance = kInitialBest;
    size_t best = trainingSet.size();  // none yet
    auto consider = [&](size_t t) {
        const Cut cut{best_distance, t < best};
        if (!cut.Admits(bounds[t].lowest)) return;
        const float d = BoundedDistance(candidate, trainingSet[t], bounds[t], cut);
        if (cut.Admits(d)) {
            best_distance = d;
            best = t;
        }
    };
    consider(most_promising);
    for (size_t t = 0; t < trainingSet.size(); ++t) {
        if (t != most_promising) consider(t);
    }

    if (best == trainingSet.size() || trainingSet[best].name().empty()) return {};
    return {trainingSet[best].name(), std::max((2.0f - best_distance) / 2.0f, 0.0f)};
}

}  // namespace Arcwyn::Gestures
