/*
 * Runs frames back to back, sleeping the seconds each one returns, until one returns nothing, then
 * calls ended.
 */
#include <chrono>
#include <thread>

#include "engine/platform/main_loop.h"

namespace engine {

void RunFrames(std::function<std::optional<double>()> frame, std::function<void()> ended) {
    while (const std::optional<double> wait = frame()) {
        if (*wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(*wait));
    }
    ended();
}

}  // namespace engine
