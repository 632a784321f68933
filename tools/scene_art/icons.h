#pragma once
// The five weakness badges shown over enemies, one per damage type: a round badge in the
// type's colour with a symbol that reads at 40 pixels.
#include "tools/scene_art/paint_kit.h"

namespace scene_art {

Image2D PaintPhysicalIcon();
Image2D PaintFireIcon();
Image2D PaintIceIcon();
Image2D PaintColdIcon();
Image2D PaintPoisonIcon();

}  // namespace scene_art
