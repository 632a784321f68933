#include <chrono>
#include <thread>

#include "engine/platform/main_loop.h"

namespace engine {

void RunFrames(std::function<bool()> frame, std::function<void()> ended) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration<float>(1.0f / 60.0f);
    for (;;) {
        const auto start = Clock::now();
        if (!frame()) break;
        // Without vsync a frame still takes about 1/60 s, so an idle game does not spin a core.
        const auto spent = Clock::now() - start;
        if (spent < period) std::this_thread::sleep_for(period - spent);
    }
    ended();
}

}  // namespace engine
