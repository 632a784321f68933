#pragma once
// A digest of the live game's state: the clock, the shared generator and every live object
// of the scene (name, tag, layer, active flag, transform, texts and fill amounts), in scene
// order. Two runs that went alike have equal digests frame for frame; the first frame whose
// digests differ is where a run went its own way. Sixteen hexadecimal digits.
//
// Objects that survive scene loads (the advert manager, the viewer's bar) are the process's,
// not the scene's, and stay out: a replay that begins at a scene load, in a world that has none
// of them, or others, sees the same digests as the run did.
#include <string>

namespace engine {

class World;

std::string WorldDigest(const World& world);

}  // namespace engine
