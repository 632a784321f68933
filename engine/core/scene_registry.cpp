/*
 * Keeps the scene list in a function-local static, so registrars running during static
 * initialisation find it already built.
 */
#include "engine/core/scene_registry.h"

namespace engine {

std::vector<SceneEntry>& RegisteredScenes() {
    static std::vector<SceneEntry> entries;
    return entries;
}

void RegisterAllScenes(World& world) {
    for (const auto& e : RegisteredScenes()) world.RegisterScene(e.name, e.build);
}

}  // namespace engine
