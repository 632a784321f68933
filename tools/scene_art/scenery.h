#pragma once
// The fight's backdrop (sky, far hills, castle), the ground strip and drifting clouds.
#include "tools/scene_art/paint_kit.h"

namespace scene_art {

Image2D PaintBackground();       // 1280 x 720
Image2D PaintGround();           // 1280 x 200, grass edge on top
Image2D PaintCloud(int variant); // soft white clouds of three shapes

}  // namespace scene_art
