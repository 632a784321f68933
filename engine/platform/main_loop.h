#pragma once
// The frame loop of a windowed run. `frame` runs a frame and answers how many seconds remain
// until the next one is due, or nothing to end the loop. On the desktop the loop is ours: it
// sleeps that long between frames (so a display without vsync does not spin a core); when the
// loop ends, `ended` runs and RunFrames returns. In the browser the page owns the loop: `frame`
// runs on each of the page's animation frames (which set the pace) and `ended` after the last
// one, and RunFrames never returns to its caller, whose locals live on for the frames.
#include <functional>
#include <optional>

namespace engine {

void RunFrames(std::function<std::optional<double>()> frame, std::function<void()> ended);

}  // namespace engine
