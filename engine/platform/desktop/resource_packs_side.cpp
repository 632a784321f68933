#include "engine/platform/resource_packs.h"

namespace engine::ResourcePacks {

// The resources folder is on the disk from the start.
bool SceneReady(const std::string&) { return true; }

}  // namespace engine::ResourcePacks
