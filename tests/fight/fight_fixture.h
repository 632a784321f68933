#pragma once
// A small fight scene for driver tests: a camera, a driver with a trail template, a player
// character, a UI button that covers the top-left corner of the screen, and helpers that
// draw with scripted touches.
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/presentation.h"
#include "tests/support/test_support.h"

namespace Arcwyn::Characters {
class Player;
}
class FightDriver;

namespace fight_testing {

inline constexpr engine::Vec2 kOverButton{60, 660};  // inside the UI button
inline constexpr engine::Vec2 kFree{640, 360};       // the drawing surface

class FightWorld : public testing_support::TestWorld {
public:
    FightWorld();
    ~FightWorld();

    // Registers the scene "fight" with a driver of type D (Main or IngameMain) and loads it.
    template <class D>
    D& Load(bool withPlayer = true, bool testerMod = false);

    // One scripted touch event, then one frame.
    void Begin(engine::Vec2 at);
    void Move(engine::Vec2 at);
    void End(engine::Vec2 at);
    // A stroke: begin, `moves` moves to the right, end.
    void Stroke(engine::Vec2 from, int moves);

    int LiveTrails() const;
    FightDriver& driver() const { return *driver_; }
    Arcwyn::Characters::Player* player() const;
    // Spell names the player character cast, in order.
    std::vector<std::string> casts;

    engine::Presentation presentation{*this};

private:
    void BuildScene(engine::World& w, FightDriver* (*addDriver)(engine::GameObject&), bool withPlayer, bool testerMod);
    FightDriver* driver_ = nullptr;
};

template <class D>
D& FightWorld::Load(bool withPlayer, bool testerMod) {
    BuildScene(*this, [](engine::GameObject& o) -> FightDriver* { return o.AddComponent<D>(); }, withPlayer, testerMod);
    return static_cast<D&>(*driver_);
}

}  // namespace fight_testing
