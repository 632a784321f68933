#pragma once
// The survival fight's screen furniture: the HUD (health, score, level, combo, messages,
// cooldown icons, pause and cast controls, which swap sides for a left-handed player), the
// talent panel and the game-over panel. They serve either fight driver.
#include "engine/core/world.h"

namespace Arcwyn::UI {
class GiftBag;
}
class FightDriver;
class SurvivalMotor;

namespace Arcwyn::UI {
class HandedLayout;
}

namespace engine {
class InputField;
class Text;
class Window;
}  // namespace engine

namespace survival {

struct Hud {
    engine::GameObject* canvas = nullptr;
    // The pieces that swap sides for a left-handed player; a scene adds its own HUD pieces.
    Arcwyn::UI::HandedLayout* handed = nullptr;
    engine::Text* levelInfo = nullptr;
    engine::GameObject* damageNumber = nullptr;  // template of the floating damage number
    engine::Ref<Arcwyn::UI::GiftBag> gifts;      // what the fight's gifts brought (survival_gifts.h)
};
// The HUD; its controls call the driver.
Hud BuildHud(engine::World& w, const engine::Ref<FightDriver>& driver);

// The talent panel (closed); its controls call the talent manager and the survival driver, and its
// point control spends the talent points the gifts brought.
engine::Window* BuildTalentPanel(engine::World& world, engine::Transform& canvas, const engine::Ref<SurvivalMotor>& motor,
                                 const engine::Ref<Arcwyn::UI::GiftBag>& gifts);

// The wave driver of a fight: the survival driver with the enemy kinds, the boss, the HUD's
// level text and the talent panel (after the gifts, survival_gifts.h).
SurvivalMotor* BuildWaveDriver(engine::World& world, const Hud& hud);

struct GameOverPanel {
    engine::Window* window = nullptr;
    engine::InputField* name = nullptr;
};
// The game-over panel (closed): score, name, submit, result, restart, menu, and, when
// `offerWatch`, Watch: the fight just played, from its own recording (services/runs).
GameOverPanel BuildGameOverPanel(engine::World& world, engine::Transform& canvas, const engine::Ref<FightDriver>& driver,
                                 bool offerWatch = false);

}  // namespace survival
