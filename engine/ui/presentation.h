#pragma once
// Plugs drawing, input and UI routing into a World's frame: in the input phase the frame's
// input is fixed and pointers are routed to UI and world objects; in the draw phase the world
// renderables (by sortingOrder, then far to near), the canvases (by sortingOrder) and the
// immediate-mode pass (OnGui) are drawn. With the null backend (the default) nothing is drawn,
// but input, UI routing and OnGui still run, so headless runs and tests behave like the window.
// It also gives the browser's page the game's answers (engine/ui/page_answers.h).
#include <memory>

#include "engine/core/math.h"

namespace engine {

class World;
class RenderBackend;

class Presentation {
public:
    // Resets the process-wide input, UI focus and GUI state. `backend` must outlive this
    // object (or be replaced); null draws nothing.
    explicit Presentation(World& world, RenderBackend* backend = nullptr);
    ~Presentation();
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    void SetBackend(RenderBackend* backend);
    RenderBackend& backend() const;
    // Draws the world as it stands, between frames, without stepping it (a paused viewer still
    // shows its bar change): the world and the canvases, not the immediate-mode pass, whose
    // controls answer input.
    void DrawNow();
    // Frames drawn with a backend that draws (tests and reports).
    uint64_t framesDrawn() const;
    // Used when the scene has no camera.
    Color clearColor = Color::Black();

private:
    struct Hooks;
    std::shared_ptr<Hooks> hooks_;
};

}  // namespace engine
