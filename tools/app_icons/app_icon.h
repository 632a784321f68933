#pragma once
// The game's icon: a V drawn in gold light, the first spell's shape, over the violet orb of the
// cast control, on the dusk sky of the fight.
#include "engine/render/image.h"

namespace app_icons {

// `size` pixels square. `fullBleed`: the sky fills the square and the picture keeps to its
// middle 70 % (a "maskable" icon, which the phone crops to its own shape); otherwise the sky is
// a rounded square with clear corners.
engine::Image2D PaintAppIcon(int size, bool fullBleed);

}  // namespace app_icons
