#include <emscripten.h>

#include "engine/platform/data_folder.h"

namespace engine {

std::string SystemDataFolder() { return "/data"; }  // the page's IndexedDB (data_folder.js)

void PersistFile(const std::string& path) {
    EM_ASM({ Module["arcwynPersist"](UTF8ToString($0)); }, path.c_str());
}

}  // namespace engine
