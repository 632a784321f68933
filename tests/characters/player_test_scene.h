#pragma once
// A small fight scene for the player tests: the HUD objects the player and its caster look
// up, a player with its caster, and a catalogue made in code.
#include <string>

#include "characters/player.h"
#include "engine/ui/text.h"
#include "spells/cast.h"
#include "tests/support/spell_test_support.h"

namespace player_tests {

class PlayerScene {
public:
    PlayerScene();
    ~PlayerScene();

    // Adds a spell whose template flies and whose icon has a sprite.
    template <class T>
    T* Spell(std::vector<std::unique_ptr<T>>& list, int32_t id, const std::string& name, const std::string& gesture,
             float cd) {
        T* spell = spell_tests::AddSpell(list, id, name, gesture, cd, shot);
        spell->SetIcon(icon);
        return spell;
    }
    // Creates the player (its set-up runs on the next frame).
    Arcwyn::Characters::Player* MakePlayer(const std::string& objectName = "Player(Clone)");
    void Frames(int n) { world.Frames(n, kFrame); }
    void Run(float seconds) { world.Run(seconds, kFrame); }
    std::string TextOf(const std::string& objectName) const;
    int LiveShots() const;

    static constexpr float kFrame = 0.02f;
    spell_tests::CatalogueScope catalogue;
    testing_support::TestWorld world;
    engine::GameObject* shot;
    engine::GameObject* icon;
    engine::GameObject* dmgNumber;
    int gameOverShown = 0;
};

}  // namespace player_tests
