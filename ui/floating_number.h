#pragma once
// A number that pops up over a point of the fight, rises a little and fades (damage dealt):
// a text on the HUD canvas ("Canvas") that follows nothing and removes itself.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Arcwyn::UI {

struct NumberStyle {
    int fontSize = 36;
    engine::Color color = engine::Color::White();
    float seconds = 0.8f;
};

class FloatingNumber : public engine::ComponentT<FloatingNumber> {
public:
    NumberStyle style;
    float rise = 70;  // canvas units over its life

    // Shows `text` over the world point `at`; nothing when the scene has no HUD canvas.
    static FloatingNumber* Spawn(engine::Vec3 at, const std::string& text, const NumberStyle& style);

    void OnUpdate() override;

private:
    float age_ = 0;
    engine::Vec2 start_{};
    bool placed_ = false;
};

}  // namespace Arcwyn::UI
