#pragma once
// The sound (and the buzz) of each moment of the game. Game code says what happened; the
// sound set's names, levels and vibrations live here alone.
namespace Arcwyn::Sound {

// The kind of cast, for its sound: a damage type's own, a heal's, a buff's (debuffs too).
enum class CastKind { Damage, Heal, Buff };

// `damageType` is a DamageTypes value (Physical 0, Fire 1, Ice 2, Cold 3, Poison 4); `x` is the
// world x where it happens, for the pan.
void SpellCast(CastKind kind, int damageType, float x);
// A spell landing on an enemy: its damage type's impact, struck harder on the enemy's weakness.
void SpellHit(int damageType, bool weakness, float x);
void EnemyDied(bool boss, float x);
void BossArrived();
void PlayerHurt();
void PlayerFell();
// A fall turned by a second chance: the player stands again.
void PlayerRose();
void LevelUp();
// A journey fight won.
void Victory();
void TalentTaken();
void ComboFired();

// The drawing: the stroke follows the finger's speed (screen heights a second); 0 lets it go.
void Stroke(float heightsPerSecond, float x);
void NoMatch();
void SpellOnCooldown();

void ButtonPressed();
void WindowOpened();
void WindowClosed();

// Themes: the menus share one, the fights another; a boss alive brings in the fight's rise.
void MenuMusic();
void FightMusic();

}  // namespace Arcwyn::Sound
