#include <emscripten.h>

#include <utility>

#include "engine/platform/main_loop.h"

namespace engine {

namespace {

struct Loop {
    std::function<std::optional<double>()> frame;
    std::function<void()> ended;
    bool firstDrawn = false;
};

void OneFrame(void* arg) {
    Loop& loop = *static_cast<Loop*>(arg);
    if (!loop.frame()) {
        emscripten_cancel_main_loop();
        loop.ended();
        return;
    }
    if (!loop.firstDrawn) {
        loop.firstDrawn = true;
        // The page takes its loading screen down and notes the moment.
        // The rest of the game's files come behind the first scene (resource_packs.js).
        EM_ASM({
            if (Module["onFirstFrame"]) Module["onFirstFrame"]();
            if (Module["arcwynLoadLaterPacks"]) Module["arcwynLoadLaterPacks"]();
        });
    }
}

}  // namespace

void RunFrames(std::function<std::optional<double>()> frame, std::function<void()> ended) {
    static Loop loop;
    loop = Loop{std::move(frame), std::move(ended)};
    // 0: the browser's animation frames set the pace; true: main's stack is kept for them.
    emscripten_set_main_loop_arg(&OneFrame, &loop, 0, true);
}

}  // namespace engine
