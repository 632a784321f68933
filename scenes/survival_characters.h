#pragma once
// The survival fight's characters as scene templates: the player (created by the fight
// driver) and the enemy kinds and the boss (spawned by the survival driver), with their
// sprites, animators, bodies and weakness badges.
#include <vector>

#include "engine/core/world.h"

namespace survival {

// Where the characters stand: the ground line in world units (the player drops onto it).
inline constexpr float kGroundY = -4.0f;

engine::GameObject* BuildPlayerTemplate(engine::World& world, engine::GameObject* damageNumber);

struct EnemyTemplates {
    std::vector<engine::GameObject*> kinds;  // ordinary enemies
    engine::GameObject* boss = nullptr;
};
EnemyTemplates BuildEnemyTemplates(engine::World& world);

// The ground the player stands on: a static collider whose top is kGroundY.
void BuildGround(engine::World& world);

}  // namespace survival
