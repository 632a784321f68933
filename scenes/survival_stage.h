#pragma once
// The fight stage the survival scene is built on, shared with the other fight scenes: the main
// camera, the sky, clouds and ground, and the trail template of the gesture strokes.
#include "engine/core/world.h"

namespace survival {

void BuildCamera(engine::World& w);
void BuildScenery(engine::World& w);
// Each stroke gets a copy of this trail (tagged "Gesture"); it stays until the cast clears it.
engine::GameObject* BuildTrailTemplate(engine::World& w);

}  // namespace survival
