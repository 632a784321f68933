#pragma once
// A digest of the live game's state: the clock (frame, game time, fixed-step time, time scale),
// the shared generator and the streams drawn from it, and every live object in scene order:
// its name, tag, layer, active flag and transform, and for each of its components the enabled
// flag and what the component adds itself (Component::DigestState: texts, colours, fill
// amounts, sprites, UI rectangles, body velocities, animator states; the game's healths,
// scores, cooldowns, timers and generators). A component that plays instead of the player
// (the autoplay bot) stays out, as a replay runs without it. Two runs
// that went alike have equal digests frame for frame; the first frame whose digests differ is
// where a run went its own way. Sixteen hexadecimal digits.
//
// An object left out of it (GameObject::LeaveOutOfStateDigest: the viewer's bar over a watched
// run) is not part of the run's state.
#include <string>

namespace engine {

class World;

std::string WorldDigest(const World& world);

}  // namespace engine
