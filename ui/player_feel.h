#pragma once
// How the player character answers a blow: the screen shakes and the character flashes red.
#include "engine/core/component.h"

namespace Arcwyn::UI {

class PlayerFeel : public engine::ComponentT<PlayerFeel> {
public:
    void OnStart() override;
};

}  // namespace Arcwyn::UI
