#pragma once
// The player character: casts through its Cast component, counts quick successful casts into
// a combo chain, keeps health, score and the talents taken, receives its own buffs and heals
// (and any spell whose projectile hits it), and shows its health, score and the game-over
// panel on the HUD.
#include <string>
#include <vector>

#include "characters/character.h"
#include "engine/core/multicast.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine
namespace Arcwyn::Spells {
class MessageLine;
}

namespace Arcwyn::Characters {

class Cast;

class Player : public engine::ComponentT<Player, Character> {
public:
    static constexpr float kComboWindowSeconds = 3.0f;

    Player();

    engine::Ref<engine::GameObject> GameOver;
    engine::Ref<engine::GameObject> Win;
    engine::Ref<engine::Image> hpBarValue;
    engine::Ref<engine::Text> hpBarText;
    engine::Ref<engine::Text> scoreText;
    std::string name;
    // The live player; reads empty once the scene that held it is gone.
    static engine::Ref<Player> Instance;
    float hp = 0.0f;
    float maxHp = 0.0f;
    float projSpeed = 0.0f;  // set by the scene; 0 means 100
    int32_t score = 0;
    int32_t hitsTaken = 0;  // blows that hurt, for the journey's stars
    // Falls the player rises from, each time with secondChanceHp health (the journey's shop
    // sells one a fight); 0 in survival.
    int32_t secondChances = 0;
    float secondChanceHp = 50.0f;
    engine::Ref<Cast> pCast;
    Spells::BaseSpells* lastSpell = nullptr;
    engine::Ref<Spells::MessageLine> message;
    bool isDead = false;
    bool disabled = false;
    bool side = false;
    std::vector<int32_t> comboList;
    float lastCastTime = 0.0f;  // 0: no chain running
    int32_t successCast = 1;
    engine::Ref<engine::Animator> anim;
    engine::Multicast<Spells::BaseSpells*> OnCast;
    // Raised once, when the player first dies: the fight driver shows its game-over panel.
    engine::Multicast<> OnDied;
    // Raised with the amount whenever a blow takes health (the screen shakes, the player flashes).
    engine::Multicast<float> OnHurt;
    // Raised when a blow that would have felled the player spends a second chance instead (the
    // journey fight says so on the HUD).
    engine::Multicast<> OnSecondChance;

    void OnStart() override;
    void VisitRefs(engine::RefVisitor& visitor) override;
    void DigestState(engine::StateDigest& digest) const override;

    void Casting(const std::string& gestureName);
    void TakeDamage(float amount) override;
    void Die() override;
    void TakeSpell(Spells::BaseSpells* spell, const std::vector<SpellUpgrade*>& upgrades) override;
    // Adds points and shows them; nothing once the player has fallen.
    void GiveScore(int32_t points);
    int32_t GetScore() const { return score; }
    bool IsDead() const { return isDead; }
    void SetDisabled(bool value) { disabled = value; }
    // Health and its most set to `health` (the journey shop's more health), shown at once.
    void StartWithHealth(float health);
    void NegateProj() { projSpeed = -100.0f; }
    Cast* GetPlayerCaster() const;

protected:
    void RefillHp(float amount) override;

private:
    void PCast_OnCast(const std::string& gesture, const std::string& spellName);
    void CheckCombo();
    void SetComboText(const std::string& text) const;
    void ShowDamageNumber(float amount) const;
    void UpdateHpBar();
    // The fall, or a second chance when one is left.
    void FallOrRise();
    void UpdateScoreText();
};

}  // namespace Arcwyn::Characters
