#pragma once
// Text rasterised with SDL2_ttf into images (white glyphs, tinted when drawn). Fonts are
// opened once per file and pixel size.
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/render/image.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

namespace Fonts {
// The UI font (DejaVu Sans), unless ARCWYN_FONT_PATH names another at run time.
const std::string& DefaultPath();
// Renders UTF-8 text; lines break at '\n' and, with wrapWidth > 0, at that many pixels. With
// an outline, the glyphs' outlines of that many pixels (drawn under the text for contrast).
// An empty image for empty text or when the font cannot be opened (logged once per font).
Image2D Render(const std::string& fontPath, int pixelSize, const std::string& utf8, int wrapWidth, TextAnchor alignment,
               int outline = 0);
// Width and height in pixels the text would take.
Vec2 Measure(const std::string& fontPath, int pixelSize, const std::string& utf8, int wrapWidth);
// The font files changed (the browser's whole font took the place of the cut one it starts
// with): fonts are opened again, and texts rendered before are rendered again.
void Reopen();
// Counts Reopen calls: a text rendered under another generation is rendered again.
uint64_t Generation();
}  // namespace Fonts

}  // namespace engine
