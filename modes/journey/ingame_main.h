#pragma once
// The map-journey fight's input driver: the shared fight driver, held off by `disabled` until
// the fight scene's own component clears it, and reading the player name from the scene
// object "username" at each submission.
#include "modes/fight_driver.h"

class IngameMain : public engine::ComponentT<IngameMain, FightDriver> {
public:
    bool disabled = false;

    void SetDisabled(bool value) { disabled = value; }

protected:
    void PrepareSetUp() override { disabled = true; }
    bool AcceptsInput() override;
    std::string PlayerName() const override;
};
