#pragma once
// What a survival run reports on the headless exit line: score, level, wave, talents taken,
// whether the player character is dead, and the bosses that came and fell.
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
    void CountBosses();
    std::vector<int32_t> bossesSeen_;    // instance ids
    std::vector<int32_t> bossesFallen_;
};

}  // namespace survival
