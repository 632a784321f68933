#include <SDL.h>

#include <filesystem>

#include "engine/platform/data_folder.h"

namespace engine {

std::string SystemDataFolder() {
    if (char* pref = SDL_GetPrefPath("Arcwyn", "arcwyn")) {
        std::string path = pref;
        SDL_free(pref);
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        return path;
    }
    return (std::filesystem::temp_directory_path() / "arcwyn").string();
}

void PersistFile(const std::string& /*path*/) {}  // WriteFileAtomically has flushed it to the disk already

}  // namespace engine
