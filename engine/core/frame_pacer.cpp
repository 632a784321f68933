#include "engine/core/frame_pacer.h"

#include <algorithm>

namespace engine {

int FramePacer::Advance(double realSeconds) {
    owed_ += std::max(0.0, realSeconds);
    int frames = 0;
    while (owed_ + kEarly >= kFrameSeconds && frames < kMaxCatchUp) {
        owed_ -= kFrameSeconds;
        ++frames;
    }
    if (frames == kMaxCatchUp) owed_ = 0;  // what a stall still owes is let go
    return frames;
}

double FramePacer::untilNextFrame() const { return std::max(0.0, kFrameSeconds - kEarly - owed_); }

}  // namespace engine
