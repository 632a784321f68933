#pragma once
// Scene builders register themselves by name at start-up:
//   ARCWYN_SCENE("survival", BuildSurvival);
// The app hands every registered builder to its world.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {

struct SceneEntry {
    std::string name;
    World::SceneBuilder build;
};

std::vector<SceneEntry>& RegisteredScenes();
void RegisterAllScenes(World& world);

struct SceneRegistrar {
    SceneRegistrar(const char* name, World::SceneBuilder build) { RegisteredScenes().push_back({name, std::move(build)}); }
};

}  // namespace engine

#define ARCWYN_SCENE_CONCAT2(a, b) a##b
#define ARCWYN_SCENE_CONCAT(a, b) ARCWYN_SCENE_CONCAT2(a, b)
#define ARCWYN_SCENE(name, builder) \
    static const ::engine::SceneRegistrar ARCWYN_SCENE_CONCAT(g_sceneRegistrar_, __LINE__)(name, builder)
