/*
 * Judges frames in windows and moves level_ along kLevels, where a higher index means fewer
 * pixels. One window with many late frames steps down, while a step up needs several calm windows
 * in a row.
 */
#include "engine/render/dynamic_resolution.h"

#include <algorithm>

namespace engine {

DynamicResolution::DynamicResolution(std::optional<float> fixed, size_t startLevel)
    : fixed_(fixed), level_(std::min(startLevel, kLevels.size() - 1)) {}

void DynamicResolution::StartWindow() { frames_ = late_ = 0; }

std::optional<float> DynamicResolution::OnFrame(double seconds) {
    if (fixed_) return std::nullopt;
    // Only the window restarts; calm frames counted so far stay.
    if (seconds > kStallSeconds) {
        StartWindow();
        return std::nullopt;
    }
    ++frames_;
    if (seconds > kLateSeconds) ++late_;
    if (frames_ < kWindowFrames) return std::nullopt;

    const int late = late_;
    const bool raised = justRaised_;
    StartWindow();
    justRaised_ = false;
    if (late >= kLateToStepDown) {
        calmFrames_ = 0;
        // The larger picture ran late at once: wait twice as long before trying it again.
        if (raised) upWait_ = std::min(upWait_ * 2, kLongestUpWait);
        if (level_ + 1 == kLevels.size()) return std::nullopt;
        ++level_;
        return scale();
    }
    // With 2 to 5 late frames the level stays, but the calm count starts over.
    calmFrames_ = late <= kCalmLate ? calmFrames_ + kWindowFrames : 0;
    if (calmFrames_ < upWait_ || level_ == 0) return std::nullopt;
    calmFrames_ = 0;
    --level_;
    justRaised_ = true;
    return scale();
}

}  // namespace engine
