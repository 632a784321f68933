#pragma once
// Sends one enemy: a copy of a template drawn uniformly from the list (the engine's shared
// generator), placed unrotated at a point.
#include <vector>

#include "characters/enemy/enemy.h"
#include "engine/core/game_object.h"

namespace Arcwyn::Characters::Enemy {

// The copy's Enemy, or null (with a log line naming `who`) when the list is empty, the drawn
// template is gone, or the copy carries no Enemy.
Enemy* SpawnRandomEnemy(const std::vector<engine::Ref<engine::GameObject>>& templates, engine::Vec3 at,
                        const char* who);

}  // namespace Arcwyn::Characters::Enemy
