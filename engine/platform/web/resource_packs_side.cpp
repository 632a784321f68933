// The browser's side of the packs: resource_packs.js fetches them in order and writes their
// files into the file system; it knows which scenes the packs in so far open.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/platform/resource_packs.h"

namespace engine::ResourcePacks {

namespace {

// 1 when the packs in so far open the scene (resource_packs.js).
EM_JS(int, ScenesOpen, (const char* scene), {
    return Module["arcwynSceneReady"] ? (Module["arcwynSceneReady"](UTF8ToString(scene)) ? 1 : 0) : 1;
});

// Tells the page whether the game waits for files (it shows how far they are).
EM_JS(void, TellWaiting, (int waiting), {
    if (Module["arcwynWaitingForFiles"]) Module["arcwynWaitingForFiles"](!!waiting);
});

}  // namespace

bool SceneReady(const std::string& scene) {
    const bool ready = ScenesOpen(scene.c_str()) != 0;
    static bool waiting = false;
    if (waiting != !ready) {
        waiting = !ready;
        TellWaiting(waiting ? 1 : 0);
    }
    return ready;
}

}  // namespace engine::ResourcePacks

// resource_packs.js: a pack's files are in the file system.
extern "C" EMSCRIPTEN_KEEPALIVE void arcwyn_files_arrived() { engine::ResourcePacks::FilesArrived(); }
