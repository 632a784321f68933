#pragma once
// The survival fight's input driver: the shared fight driver plus the static Instance, the
// game-over panel it records at set-up (widget, kept by FightDriver), and the name field sent
// with the score.
#include "engine/core/object.h"
#include "modes/fight_driver.h"

namespace engine {
class InputField;
}

class Main : public engine::ComponentT<Main, FightDriver> {
public:
    static engine::Ref<Main> Instance;

    engine::Ref<engine::InputField> username;

    void OnCreate() override { Instance = this; }

protected:
    void PrepareSetUp() override;
    bool AcceptsInput() override { return !pause; }
    std::string PlayerName() const override;
};
