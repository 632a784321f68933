#include <emscripten.h>

#include "engine/platform/data_folder.h"

namespace engine {

std::string SystemDataFolder() { return "/data"; }  // the page's IndexedDB (data_folder.js)

// Only files under /data live in IndexedDB; the rest (a viewer's folder in /tmp) stays in memory.
void PersistFile(const std::string& path) {
    if (path.rfind(SystemDataFolder() + "/", 0) != 0) return;
    EM_ASM({ Module["arcwynPersist"](UTF8ToString($0)); }, path.c_str());
}

}  // namespace engine
