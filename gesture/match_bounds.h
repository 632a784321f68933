#pragma once
// Lower bounds on how close any point can come to a normalised cloud, kept on a coarse grid so
// the recognizer can rule out a template with a few table look-ups instead of a full matching.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "gesture/point.h"

namespace Arcwyn::Gestures {

class MatchBounds {
public:
    // The grid covers [-1, 1] on both axes, where every normalised cloud lies.
    static constexpr int kGridSize = 16;
    static constexpr int kNoCell = -1;

    MatchBounds() = default;
    explicit MatchBounds(std::span<const Point> cloud);

    // The cell holding p, or kNoCell outside the grid.
    static int CellOf(Point p);

    // Never above the squared distance (as the recognizer computes it) from a point in `cell`
    // to the nearest point of the cloud; 0 for kNoCell.
    float NearestSquaredDistanceAtLeast(int cell) const {
        return cell == kNoCell ? 0.0f : nearest_[static_cast<size_t>(cell)];
    }
    // The cells of the cloud's own points, in cloud order.
    int CellOfPoint(size_t i) const { return cells_[i]; }

private:
    std::vector<float> nearest_;  // kGridSize * kGridSize, row by row
    std::vector<int16_t> cells_;
};

}  // namespace Arcwyn::Gestures
