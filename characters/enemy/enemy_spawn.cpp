/*
 * Draws a template, copies it into the scene and hands back the Enemy found on the copy. Each way
 * to fail returns null, so callers must test the result.
 */
#include "characters/enemy/enemy_spawn.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_api.h"

namespace Arcwyn::Characters::Enemy {

Enemy* SpawnRandomEnemy(const std::vector<engine::Ref<engine::GameObject>>& templates, engine::Vec3 at,
                        const char* who) {
    if (templates.empty()) {
        engine::Log(std::string(who) + ": no enemy templates to spawn");
        return nullptr;
    }
    // The upper bound is excluded: three templates give 0, 1 or 2. An empty list has no valid
    // index, hence the early return above.
    const int i = engine::Random::Range(0, static_cast<int>(templates.size()));
    const engine::GameObject* original = templates[static_cast<size_t>(i)].get();
    if (!original) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*original, at, engine::Quat::Identity());
    Enemy* enemy = copy->GetComponent<Enemy>();
    if (!enemy) engine::Log(std::string(who) + ": enemy template without an Enemy");
    return enemy;
}

}  // namespace Arcwyn::Characters::Enemy
