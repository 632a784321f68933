#pragma once
// A digest of the live game's state: the clock, the shared generator and every live object
// (name, tag, layer, active flag, transform, texts and fill amounts), in scene order. Two runs
// that went alike have equal digests frame for frame; the first frame whose digests differ is
// where a run went its own way. Sixteen hexadecimal digits.
#include <string>

namespace engine {

class World;

std::string WorldDigest(const World& world);

}  // namespace engine
