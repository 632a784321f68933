#pragma once
// What a fight reports on the headless exit line: score, talents taken, whether the player
// character is dead, the enemies that fell and the bosses that came and fell, and in survival
// the level and wave.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace Arcwyn::Characters::Enemy {
class Enemy;
}

namespace survival {

class RunFacts : public engine::ComponentT<RunFacts> {
public:
    void OnUpdate() override;

private:
    void CountEnemies();
    std::vector<int32_t> bossesSeen_;  // instance ids
    std::vector<int32_t> fallen_;
};

}  // namespace survival
