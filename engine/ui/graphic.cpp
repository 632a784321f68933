/*
 * Feeds a graphic's base colour, but neither its tint nor its raycast flag, into the state digest.
 */
#include "engine/ui/graphic.h"

#include "engine/core/state_digest.h"

namespace engine {

void Graphic::DigestState(StateDigest& digest) const { digest.Value(color); }

}  // namespace engine
