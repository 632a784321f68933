#pragma once
// The survival fight's input driver: the shared fight driver plus the static Instance, the
// game-over panel it records at set-up, and the name field sent with the score.
#include "engine/core/object.h"
#include "gesture/fight_driver.h"

namespace engine {
class InputField;
class Window;
}

class Main : public engine::ComponentT<Main, FightDriver> {
public:
    static engine::Ref<Main> Instance;
    // The game-over panel; the player character shows it when it dies.
    static engine::Ref<engine::Window> widget;

    engine::Ref<engine::InputField> username;

    void OnCreate() override { Instance = this; }

protected:
    void PrepareSetUp() override;
    bool AcceptsInput() override { return !pause; }
    std::string PlayerName() const override;
};
