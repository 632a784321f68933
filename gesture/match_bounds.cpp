#include "gesture/match_bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Arcwyn::Gestures {
namespace {

constexpr double kGridMin = -1.0;
constexpr double kCellSize = 2.0 / MatchBounds::kGridSize;
// The bounds are exact in real numbers; these slacks cover the rounding of the float
// arithmetic the recognizer uses, so a bound never exceeds a computed distance.
constexpr double kRelativeSlack = 1e-4;
constexpr double kAbsoluteSlack = 1e-12;

double AxisGap(double value, double low, double high) {
    if (value < low) return low - value;
    if (value > high) return value - high;
    return 0.0;
}

}  // namespace

int MatchBounds::CellOf(Point p) {
    const double gx = std::floor((static_cast<double>(p.x) - kGridMin) / kCellSize);
    const double gy = std::floor((static_cast<double>(p.y) - kGridMin) / kCellSize);
    // NaN fails both comparisons and lands outside too.
    if (!(gx >= 0 && gx < kGridSize && gy >= 0 && gy < kGridSize)) return kNoCell;
    return static_cast<int>(gy) * kGridSize + static_cast<int>(gx);
}

MatchBounds::MatchBounds(std::span<const Point> cloud)
    : nearest_(static_cast<size_t>(kGridSize * kGridSize)), cells_(cloud.size()) {
    for (size_t i = 0; i < cloud.size(); ++i) cells_[i] = static_cast<int16_t>(CellOf(cloud[i]));

    for (int row = 0; row < kGridSize; ++row) {
        const double low_y = kGridMin + row * kCellSize;
        for (int col = 0; col < kGridSize; ++col) {
            const double low_x = kGridMin + col * kCellSize;
            double nearest = std::numeric_limits<double>::infinity();
            for (const Point& p : cloud) {
                const double dx = AxisGap(p.x, low_x, low_x + kCellSize);
                const double dy = AxisGap(p.y, low_y, low_y + kCellSize);
                nearest = std::min(nearest, dx * dx + dy * dy);
            }
            const double bound = cloud.empty() ? 0.0 : nearest * (1.0 - kRelativeSlack) - kAbsoluteSlack;
            nearest_[static_cast<size_t>(row * kGridSize + col)] = static_cast<float>(std::max(bound, 0.0));
        }
    }
}

}  // namespace Arcwyn::Gestures
