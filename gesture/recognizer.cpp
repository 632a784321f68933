#include "gesture/recognizer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Arcwyn::Gestures {
namespace {

constexpr int kN = GestureTemplate::kPointCount;
constexpr int kStartStep = 5;  // floor(n^(1 - 0.5))
constexpr int kStarts = (kN + kStartStep - 1) / kStartStep;
constexpr int kMatchings = 2 * kStarts;  // every start, both directions
constexpr float kInitialBest = std::numeric_limits<float>::max();

// The weight of the k-th pair in matching order, as published: 1 - k/n.
constexpr std::array<float, kN> MakeWeights() {
    std::array<float, kN> w{};
    for (int k = 0; k < kN; ++k) w[static_cast<size_t>(k)] = 1.0f - static_cast<float>(k) / static_cast<float>(kN);
    return w;
}
constexpr std::array<float, kN> kWeights = MakeWeights();

// A cloud as two coordinate rows, which the distance loops run over much faster.
struct Rows {
    std::array<float, kN> x{};
    std::array<float, kN> y{};
};

Rows RowsOf(const GestureTemplate::Cloud& cloud) {
    Rows r;
    for (size_t i = 0; i < kN; ++i) {
        r.x[i] = cloud[i].x;
        r.y[i] = cloud[i].y;
    }
    return r;
}

// Bounds are sums in float like the distances they bound; shrinking them by far more than the
// rounding of 32 additions keeps them from ever exceeding the distance actually computed.
float Shrunk(float bound) { return bound * (1.0f - 1e-4f); }

// How far a partial sum may grow and still matter: below `limit`, or up to it when equality
// is enough. Sums of non-negative terms never shrink, so a sum past the cut stays past it.
struct Cut {
    float limit = std::numeric_limits<float>::infinity();
    bool equalIsEnough = false;
    bool Admits(float sum) const { return equalIsEnough ? sum <= limit : sum < limit; }
};

// Squared distances from (px, py) to every point of `to`. Four at a time where the processor
// can; the same float operations in the same order either way, so the values are identical to
// the plain formula.
void DistancesFrom(float px, float py, const Rows& to, std::array<float, kN>& out) {
#if defined(__SSE2__)
    const __m128 x = _mm_set1_ps(px), y = _mm_set1_ps(py);
    for (size_t j = 0; j < kN; j += 4) {
        const __m128 dx = _mm_sub_ps(x, _mm_loadu_ps(&to.x[j]));
        const __m128 dy = _mm_sub_ps(y, _mm_loadu_ps(&to.y[j]));
        _mm_storeu_ps(&out[j], _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
    }
#else
    for (size_t j = 0; j < kN; ++j) {
        const float dx = px - to.x[j];
        const float dy = py - to.y[j];
        out[j] = dx * dx + dy * dy;
    }
#endif
}

// The first of the nearest among the first `count` points of `free` (padded with points at
// infinity to a multiple of 4), and its squared distance, computed exactly as the plain
// formula does.
int NearestFree(float px, float py, const Rows& free, int count, float& distance) {
    const size_t end = static_cast<size_t>((count + 3) & ~3);
#if defined(__SSE2__)
    const __m128 x = _mm_set1_ps(px), y = _mm_set1_ps(py);
    __m128 blocks[kN / 4];
    __m128 m = _mm_set1_ps(std::numeric_limits<float>::infinity());
    for (size_t j = 0; j < end; j += 4) {
        const __m128 dx = _mm_sub_ps(x, _mm_loadu_ps(&free.x[j]));
        const __m128 dy = _mm_sub_ps(y, _mm_loadu_ps(&free.y[j]));
        blocks[j / 4] = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
        m = _mm_min_ps(m, blocks[j / 4]);
    }
    m = _mm_min_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 0, 3, 2)));
    m = _mm_min_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(2, 3, 0, 1)));
    distance = _mm_cvtss_f32(m);
    for (size_t j = 0; j < end; j += 4) {
        const int mask = _mm_movemask_ps(_mm_cmpeq_ps(blocks[j / 4], m));
        if (mask != 0) return static_cast<int>(j) + __builtin_ctz(static_cast<unsigned>(mask));
    }
    return 0;
#else
    int nearest = 0;
    distance = std::numeric_limits<float>::infinity();
    for (size_t j = 0; j < end; ++j) {
        const float dx = px - free.x[j];
        const float dy = py - free.y[j];
        const float d = dx * dx + dy * dy;
        if (d < distance) {
            distance = d;
            nearest = static_cast<int>(j);
        }
    }
    return nearest;
#endif
}

// One greedy matching of `from` onto `to` from point `start`: every point of `from`, in turn,
// takes the nearest point of `to` not yet taken (the first of equals). `rest`, when given,
// yields a lower bound of what the pairs from the k-th on will add; the matching stops as
// soon as the sum so far plus that bound leaves the cut, and the value returned is then not
// admitted.
template <class RestBound>
float GreedyMatch(const Rows& from, const Rows& to, int start, const Cut& cut, const RestBound& rest) {
    // The points not taken yet, in their order (so ties still go to the first), closed up
    // after every take and padded with points at infinity.
    Rows free = to;
    int free_count = kN;
    float sum = 0;
    int i = start;
    for (int k = 0; k < kN; ++k) {
        float distance;
        const int nearest =
            NearestFree(from.x[static_cast<size_t>(i)], from.y[static_cast<size_t>(i)], free, free_count, distance);
        sum += kWeights[static_cast<size_t>(k)] * distance;
        if (!cut.Admits(sum)) return sum;
        if (k + 1 < kN && !cut.Admits(Shrunk(sum + rest(k + 1)))) return std::numeric_limits<float>::infinity();
        --free_count;
        for (int j = nearest; j < free_count; ++j) {
            free.x[static_cast<size_t>(j)] = free.x[static_cast<size_t>(j) + 1];
            free.y[static_cast<size_t>(j)] = free.y[static_cast<size_t>(j) + 1];
        }
        free.x[static_cast<size_t>(free_count)] = std::numeric_limits<float>::infinity();
        free.y[static_cast<size_t>(free_count)] = std::numeric_limits<float>::infinity();
        i = (i + 1) % kN;
    }
    return sum;
}

float GreedyMatch(const Rows& from, const Rows& to, int start) {
    return GreedyMatch(from, to, start, Cut{}, [](int) { return 0.0f; });
}

// kStartWeights[s][i]: the weight point i gets in a matching that starts at point 5s.
constexpr std::array<std::array<float, kN>, kStarts> MakeStartWeights() {
    std::array<std::array<float, kN>, kStarts> w{};
    for (int s = 0; s < kStarts; ++s) {
        for (int k = 0; k < kN; ++k) w[static_cast<size_t>(s)][static_cast<size_t>((s * kStartStep + k) % kN)] = kWeights[static_cast<size_t>(k)];
    }
    return w;
}
constexpr std::array<std::array<float, kN>, kStarts> kStartWeights = MakeStartWeights();

// The costs weighted by one start's weights. Summed in another order than a matching sums
// them; the rounding that may cost is far below what Shrunk takes off.
float WeightedSum(const std::array<float, kN>& costs, const std::array<float, kN>& weights) {
#if defined(__SSE2__)
    __m128 acc = _mm_setzero_ps();
    for (size_t i = 0; i < kN; i += 4) {
        acc = _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps(&weights[i]), _mm_loadu_ps(&costs[i])));
    }
    acc = _mm_add_ps(acc, _mm_shuffle_ps(acc, acc, _MM_SHUFFLE(1, 0, 3, 2)));
    acc = _mm_add_ps(acc, _mm_shuffle_ps(acc, acc, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtss_f32(acc);
#else
    float sum = 0;
    for (size_t i = 0; i < kN; ++i) sum += weights[i] * costs[i];
    return sum;
#endif
}

// The smallest over all starts of the per-point costs weighted in matching order.
float LowestWeightedSum(const std::array<float, kN>& costs) {
    float lowest = std::numeric_limits<float>::infinity();
    for (const std::array<float, kN>& weights : kStartWeights) lowest = std::min(lowest, WeightedSum(costs, weights));
    return lowest;
}

// The least any matching can cost from the grid bounds of both clouds: a few table look-ups
// per point instead of any distance. Each point's cost is at least its bound, and the
// smallest weighted sum along any matching order bounds them all.
float CheapBound(const GestureTemplate& candidate, const GestureTemplate& model) {
    std::array<float, kN> to_model{};      // candidate point i to its nearest model point
    std::array<float, kN> to_candidate{};  // model point j to its nearest candidate point
    for (size_t i = 0; i < kN; ++i) {
        to_model[i] = model.bounds().NearestSquaredDistanceAtLeast(candidate.bounds().CellOfPoint(i));
        to_candidate[i] = candidate.bounds().NearestSquaredDistanceAtLeast(model.bounds().CellOfPoint(i));
    }
    const float lowest = std::min(LowestWeightedSum(to_model), LowestWeightedSum(to_candidate));
    return Shrunk(lowest);
}

// Every point's least possible cost: the squared distance to its nearest neighbour in the
// other cloud. No matching pairs a point more cheaply.
struct NearestCosts {
    std::array<float, kN> candidateToModel;
    std::array<float, kN> modelToCandidate;
};

NearestCosts MeasureNearestCosts(const Rows& candidate, const Rows& model) {
    NearestCosts out;
    out.modelToCandidate.fill(std::numeric_limits<float>::max());
    std::array<float, kN> distances;
    for (size_t i = 0; i < kN; ++i) {
        DistancesFrom(candidate.x[i], candidate.y[i], model, distances);
#if defined(__SSE2__)
        __m128 row = _mm_loadu_ps(&distances[0]);
        for (size_t j = 0; j < kN; j += 4) {
            const __m128 d = _mm_loadu_ps(&distances[j]);
            row = _mm_min_ps(row, d);
            _mm_storeu_ps(&out.modelToCandidate[j], _mm_min_ps(_mm_loadu_ps(&out.modelToCandidate[j]), d));
        }
        row = _mm_min_ps(row, _mm_shuffle_ps(row, row, _MM_SHUFFLE(1, 0, 3, 2)));
        row = _mm_min_ps(row, _mm_shuffle_ps(row, row, _MM_SHUFFLE(2, 3, 0, 1)));
        out.candidateToModel[i] = _mm_cvtss_f32(row);
#else
        out.candidateToModel[i] = *std::min_element(distances.begin(), distances.end());
        for (size_t j = 0; j < kN; ++j) out.modelToCandidate[j] = std::min(out.modelToCandidate[j], distances[j]);
#endif
    }
    return out;
}

// The cloud distance, computed only as far as it can still pass `cut`. Matchings are tried
// from the most promising bound, and each is dropped once what it has summed plus the least
// it must still add cannot pass. The result is exact whenever `cut` admits it.
float BoundedDistance(const Rows& candidate, const Rows& model, Cut cut) {
    const NearestCosts nearest = MeasureNearestCosts(candidate, model);
    // Matching m starts at point 5 (m / 2), from the candidate when m is even.
    auto costs_of = [&](int m) -> const std::array<float, kN>& {
        return m % 2 == 0 ? nearest.candidateToModel : nearest.modelToCandidate;
    };
    std::array<float, kMatchings> least{};
    for (int m = 0; m < kMatchings; ++m) {
        least[static_cast<size_t>(m)] = WeightedSum(costs_of(m), kStartWeights[static_cast<size_t>(m / 2)]);
    }
    std::array<int, kMatchings> order;
    for (int m = 0; m < kMatchings; ++m) order[static_cast<size_t>(m)] = m;
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return least[static_cast<size_t>(a)] < least[static_cast<size_t>(b)]; });

    float best = std::numeric_limits<float>::infinity();
    for (const int m : order) {
        if (!cut.Admits(Shrunk(least[static_cast<size_t>(m)]))) break;
        const int start = (m / 2) * kStartStep;
        // rest[k]: the least the pairs from the k-th on add.
        std::array<float, kN + 1> rest;
        rest[kN] = 0;
        const std::array<float, kN>& costs = costs_of(m);
        for (int k = kN - 1; k >= 0; --k) {
            rest[static_cast<size_t>(k)] =
                rest[static_cast<size_t>(k) + 1] + kWeights[static_cast<size_t>(k)] * costs[static_cast<size_t>((start + k) % kN)];
        }
        const auto rest_from = [&](int k) { return rest[static_cast<size_t>(k)]; };
        const float d = m % 2 == 0 ? GreedyMatch(candidate, model, start, cut, rest_from)
                                   : GreedyMatch(model, candidate, start, cut, rest_from);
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
    const Rows ra = RowsOf(a.points()), rb = RowsOf(b.points());
    float best = std::numeric_limits<float>::max();
    for (int start = 0; start < kN; start += kStartStep) {
        best = std::min(best, GreedyMatch(ra, rb, start));
        best = std::min(best, GreedyMatch(rb, ra, start));
    }
    return best;
}

Classification Classify(const GestureTemplate& candidate, std::span<const GestureTemplate> trainingSet) {
    // The answer is the template with the smallest distance, the earliest of equals. Templates
    // are visited from the lowest cheap bound up, so the best is usually found first and the
    // rest fall to their bounds without a single matching.
    struct Visit {
        float bound;
        size_t index;
    };
    std::vector<Visit> visits;
    visits.reserve(trainingSet.size());
    for (size_t t = 0; t < trainingSet.size(); ++t) visits.push_back({CheapBound(candidate, trainingSet[t]), t});
    std::sort(visits.begin(), visits.end(), [](const Visit& a, const Visit& b) {
        return a.bound < b.bound || (a.bound == b.bound && a.index < b.index);
    });

    const Rows candidate_rows = RowsOf(candidate.points());
    float best_distance = kInitialBest;
    size_t best = trainingSet.size();  // none yet
    for (const Visit& v : visits) {
        if (v.bound > best_distance) break;  // neither this nor any later one can win
        const Cut cut{best_distance, v.index < best};
        if (!cut.Admits(v.bound)) continue;
        const float d = BoundedDistance(candidate_rows, RowsOf(trainingSet[v.index].points()), cut);
        if (cut.Admits(d)) {
            best_distance = d;
            best = v.index;
        }
    }

    if (best == trainingSet.size() || trainingSet[best].name().empty()) return {};
    return {trainingSet[best].name(), std::max((2.0f - best_distance) / 2.0f, 0.0f)};
}

}  // namespace Arcwyn::Gestures
