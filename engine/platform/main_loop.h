#pragma once
// The frame loop of a windowed run. On the desktop it is ours: `frame` runs about 60 times a
// second (a frame's spare time is slept, so an idle game does not spin a core) until it returns
// false; then `ended` runs and RunFrames returns. In the browser the page owns the loop: `frame`
// runs on each of its animation frames and `ended` after the last one, and RunFrames never
// returns to its caller, whose locals live on for the frames.
#include <functional>

namespace engine {

void RunFrames(std::function<bool()> frame, std::function<void()> ended);

}  // namespace engine
