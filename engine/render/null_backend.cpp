/*
 * Gives the backend that draws nothing the screen's size as its own.
 */
#include "engine/render/render_backend.h"
#include "engine/render/screen.h"

namespace engine {

int NullBackend::width() const { return Screen::width(); }
int NullBackend::height() const { return Screen::height(); }

}  // namespace engine
