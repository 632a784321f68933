#pragma once
// The switch that holds the enemies' walking (not their attacks). The game mode that drives the
// fight owns it: the survival driver is one, and throws it while its talent panel is open.
// Enemies read the switch created last; without one nothing holds them.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Arcwyn::Characters {

class EnemyPause : public engine::Component {
public:
    static engine::Ref<EnemyPause> Current;

    bool AIPause() const { return aiPause_; }
    void SetAIPause(bool paused) { aiPause_ = paused; }

    void OnCreate() override { Current = this; }

private:
    bool aiPause_ = false;
};

}  // namespace Arcwyn::Characters
