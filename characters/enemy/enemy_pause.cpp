/*
 * Holds the shared reference, empty until an EnemyPause is created and registers itself.
 */
#include "characters/enemy/enemy_pause.h"

namespace Arcwyn::Characters {

engine::Ref<EnemyPause> EnemyPause::Current;

}  // namespace Arcwyn::Characters
