/*
 * Holds the shared reference to the pause switch and registers a named reset that empties it.
 */
#include "characters/enemy/enemy_pause.h"

#include "engine/core/process_state.h"

namespace Arcwyn::Characters {

engine::Ref<EnemyPause> EnemyPause::Current;
namespace {
const engine::ProcessReset kResetEnemyPause{"EnemyPause::Current", [] { EnemyPause::Current = nullptr; }};
}  // namespace

}  // namespace Arcwyn::Characters
