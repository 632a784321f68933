/*
 * Looks for the driver each frame until it is found, then clears its disabled flag.
 */
#include "modes/journey/in_game_fight.h"

#include "engine/core/game_object.h"
#include "modes/journey/ingame_main.h"

void InGameFight::OnUpdate() {
    if (main) return;
    main = gameObject().GetComponent<IngameMain>();
    if (IngameMain* driver = main.get()) driver->disabled = false;
}

void InGameFight::VisitRefs(engine::RefVisitor& v) { v(main); }
