#pragma once
// What a survival run reports on the headless exit line: score, level, wave, talents taken
// and whether the player character is dead, kept up to date every frame.
#include "engine/core/component.h"

namespace survival {

class RunFacts : public engine::ComponentT<RunFacts> {
public:
    void OnUpdate() override;
};

}  // namespace survival
