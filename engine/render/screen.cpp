/*
 * Keeps the surface size and dpi in globals: setters hold the size to at least 1x1 and the dpi
 * positive, and a process reset restores the defaults.
 */
#include "engine/render/screen.h"

#include <algorithm>

#include "engine/core/process_state.h"

namespace engine::Screen {

namespace {
int gWidth = 1280;
int gHeight = 720;
float gDpi = 96.0f;

const ProcessReset kResetScreen{"screen", [] {
    gWidth = 1280;
    gHeight = 720;
    gDpi = 96.0f;
}};
}  // namespace

int width() { return gWidth; }
int height() { return gHeight; }
void SetSize(int w, int h) {
    gWidth = std::max(w, 1);
    gHeight = std::max(h, 1);
}
float dpi() { return gDpi; }
void SetDpi(float d) { gDpi = d > 0 ? d : 96.0f; }

}  // namespace engine::Screen
