#pragma once
// The survival scene as a player meets it, three frames in, with every spell the player
// character casts recorded by name.
#include <string>
#include <vector>

#include "characters/player.h"
#include "spells/base_spells.h"
#include "tests/support/scene_test.h"

namespace fight_testing {

class SurvivalFight : public testing_support::SceneTest {
protected:
    std::vector<std::string> casts;  // the spells the player cast, in order ("?" for none)

    void SetUp() override {
        SceneTest::SetUp();
        LoadSurvival();
    }
    // Loads the survival scene (again), with a fresh record of casts.
    void LoadSurvival() {
        world.LoadSceneNow("survival");
        world.Frames(3);
        casts.clear();
        Arcwyn::Characters::Player::Instance->OnCast.Subscribe(
            [this](Arcwyn::Spells::BaseSpells* s) { casts.push_back(s ? s->SpellName() : "?"); });
    }
};

}  // namespace fight_testing
