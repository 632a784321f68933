#include "game/sound_cues.h"

#include <algorithm>
#include <string>

#include "engine/core/process_state.h"
#include "engine/platform/audio.h"
#include "engine/platform/haptics.h"

namespace Arcwyn::Sound {

namespace {

using engine::Audio::PlayEffect;

// The field is about 18 world units wide around x = 0: its edges sit half-way to each side.
float PanOf(float x) { return std::clamp(x / 18.0f, -0.5f, 0.5f); }

const char* TypeName(int damageType) {
    static const char* const names[] = {"physical", "fire", "ice", "cold", "poison"};
    return damageType >= 0 && damageType < 5 ? names[damageType] : names[0];
}

// A live boss brings in the fight theme's rise until the boss is gone.
int g_bossesAlive = 0;
const engine::ProcessReset kResetBosses{"bosses alive", [] { g_bossesAlive = 0; }};

}  // namespace

void SpellCast(CastKind kind, int damageType, float x) {
    const std::string name = kind == CastKind::Heal   ? "cast_heal"
                             : kind == CastKind::Buff ? "cast_buff"
                                                      : std::string("cast_") + TypeName(damageType);
    PlayEffect(name, 0.9f, PanOf(x));
    engine::Haptics::Vibrate(25, 0.5f);
}

void SpellHit(int damageType, bool weakness, float x) {
    // Several hits at once stay clear of clipping: the weakness peaks at 0.85 of full scale.
    PlayEffect(std::string("hit_") + TypeName(damageType), weakness ? 0.85f : 0.5f, PanOf(x));
    PlayEffect(weakness ? "hit_weak" : "hit_resisted", weakness ? 0.85f : 0.7f, PanOf(x));
}

void EnemyDied(bool boss, float x) {
    PlayEffect(boss ? "boss_death" : "enemy_death", 0.9f, PanOf(x));
    if (boss && --g_bossesAlive <= 0) {
        g_bossesAlive = 0;
        engine::Audio::SetMusicRise(0.0f);
    }
}

void BossArrived() {
    PlayEffect("boss_arrive");
    ++g_bossesAlive;
    engine::Audio::SetMusicRise(1.0f);
}

void PlayerHurt() {
    PlayEffect("player_hurt");
    engine::Haptics::Vibrate(120, 0.9f);
}

void PlayerFell() {
    PlayEffect("player_fall");
    engine::Haptics::Vibrate(300, 1.0f);
    g_bossesAlive = 0;
    engine::Audio::SetMusicRise(0.0f);
    engine::Audio::StopMusic();
}

void PlayerRose() {
    PlayEffect("cast_heal");
    PlayEffect("level_up", 0.7f);
    engine::Haptics::Vibrate(200, 0.8f);
}

void LevelUp() { PlayEffect("level_up"); }

void Victory() {
    g_bossesAlive = 0;
    engine::Audio::SetMusicRise(0.0f);
    PlayEffect("level_up");
    engine::Haptics::Vibrate(80, 0.6f);
}
void TalentTaken() { PlayEffect("talent_taken"); }
void ComboFired() { PlayEffect("combo"); }

void Stroke(float heightsPerSecond, float x) {
    // A slow line is a whisper, a quick flick across the screen the full sound.
    const float level = std::clamp(heightsPerSecond / 2.5f, 0.0f, 1.0f);
    engine::Audio::SetLoopLevel("stroke", level > 0.02f ? 0.15f + 0.45f * level : 0.0f, PanOf(x));
}

void NoMatch() { PlayEffect("no_match"); }
void SpellOnCooldown() { PlayEffect("cooldown"); }

void ButtonPressed() { PlayEffect("button", 0.8f); }
void WindowOpened() { PlayEffect("window_open", 0.7f); }
void WindowClosed() { PlayEffect("window_close", 0.7f); }

void MenuMusic() {
    g_bossesAlive = 0;
    engine::Audio::SetMusicRise(0.0f);
    engine::Audio::PlayMusic("menu");
}

void FightMusic() {
    g_bossesAlive = 0;
    engine::Audio::SetMusicRise(0.0f);
    engine::Audio::PlayMusic("fight");
}

}  // namespace Arcwyn::Sound
