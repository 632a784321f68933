#pragma once
// The level the journey fight plays. Only statics outlive a scene load, so the level select (and
// the fight's own Next level and Play again) choose the level right before loading the fight, and
// the fight takes it as it starts: a fight started any other way (--scene ingamefight) plays
// level 1.
namespace Arcwyn::Maps {

inline constexpr const char* kFightScene = "ingamefight";

void ChooseLevel(int level);
// The chosen level, or 1 when none was chosen; the choice is used up.
int TakeChosenLevel();
// The same, and the choice stays (the fight scene's builder reads it before the fight takes it).
int PeekChosenLevel();
// The level a fight of `chosen` plays in a journey of `maps` maps: `chosen` when there is such a
// map, else 1.
int PlayableLevel(int chosen, int maps);
// Chooses `level` and loads the fight.
void PlayLevel(int level);

}  // namespace Arcwyn::Maps
