#pragma once
// The size of the drawing surface in pixels. The window backend sets it on every resize;
// headless runs and tests keep the default or set their own.
namespace engine {

namespace Screen {
int width();
int height();
void SetSize(int width, int height);
// Pixels per inch as the display reports it (96 when unknown).
float dpi();
void SetDpi(float dpi);
}  // namespace Screen

}  // namespace engine
