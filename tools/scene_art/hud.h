#pragma once
// HUD and panel art: bar frames, panels, buttons, the cast and pause controls, a gift box.
#include "tools/scene_art/paint_kit.h"

namespace scene_art {

Image2D PaintBarFrame();               // 360 x 52: dark well with a gold rim
Image2D PaintBarFill();                // 340 x 32: the health gradient
Image2D PaintPanel(int w, int h);      // dark panel with a gold border
Image2D PaintButton(Color face);       // 260 x 76 rounded, glossy
Image2D PaintCastButton();             // 160 x 160: round rune button
Image2D PaintPauseButton();            // 84 x 84
Image2D PaintRoundOverlay();           // 100 x 100: dark disc for cooldown fills
Image2D PaintGift();                   // 84 x 84 present
Image2D PaintTrailDot();               // 32 x 32 soft glowing dot

}  // namespace scene_art
