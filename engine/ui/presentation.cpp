/*
 * Ties a world's frame hooks to input routing, scene and canvas drawing and the immediate-mode
 * GUI. The input hook fixes the frame's input and then routes UI events; the draw hook paints
 * renderers, canvases and the GUI pass, in that order, so later ones cover earlier ones. Both work
 * through a shared Hooks object that the world's callbacks reference weakly. With a backend that
 * does not draw, the draw hook runs just the GUI pass.
 */
#include "engine/ui/presentation.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/gui.h"
#include "engine/ui/page_answers.h"
#include "engine/ui/ui_tree.h"

namespace engine {

struct Presentation::Hooks {
    World* world = nullptr;
    Presentation* owner = nullptr;  // null once the presentation is gone: the hooks do nothing
    RenderBackend* backend = nullptr;
    NullBackend null;
    uint64_t framesDrawn = 0;

    // Falls back to the null backend, so callers can hold a reference and ask drawsFrames()
    // instead of testing for null.
    RenderBackend& target() { return backend ? *backend : null; }

    void FixInput() {
        // Must come before the event processing, so that pointers are routed from this frame's
        // input.
        Input::FixFrame(world->time().frameCount, world->time().unscaledTime);
        EventSystem::Process(*world);
    }

    void DrawWorld(RenderBackend& out, const Camera* cam) {
        std::vector<Renderer*> renderers;
        for (Component* c : world->components())
            if (auto* r = ComponentAs<Renderer>(c); r && r->isActiveAndEnabled() && !r->destroyRequested())
                renderers.push_back(r);
        // Within one sorting order, z 10 is drawn before z 5. The stable sort leaves full ties in
        // component order, so they do not swap between frames.
        std::stable_sort(renderers.begin(), renderers.end(), [](const Renderer* a, const Renderer* b) {
            if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
            return a->transform().position().z > b->transform().position().z;  // far first
        });
        const float ppu = cam->pixelsPerUnit();
        const Vec3 at = cam->transform().position();
        const float w = static_cast<float>(out.width()), h = static_cast<float>(out.height());
        // Puts the camera's position at the middle of the target and flips y: at 100 pixels per
        // unit on 800 by 600, a point one unit right of and above the camera lands at (500, 200).
        Painter painter(out, Affine2{ppu, 0, 0, -ppu, w * 0.5f - at.x * ppu, h * 0.5f + at.y * ppu});
        for (const Renderer* r : renderers) r->Draw(painter);
    }

    void DrawCanvases(RenderBackend& out) {
        const float h = static_cast<float>(out.height());
        Painter painter(out, Affine2::YUp(1.0f, h));
        const Rect full{0, 0, static_cast<float>(out.width()), h};
        Rect clip = full;
        ForEachUiNode(*world, [&](const UiNode& n) {
            if (n.group.alpha <= 0) return;
            const auto graphics = n.object->GetComponents<Graphic>();
            if (graphics.empty()) return;
            // Quads gathered so far belong to the old clip, so they are flushed before it changes.
            // The clip's rows count from the top: on a target 600 high, a clip whose yMax is 500
            // starts at row 100.
            if (!(n.clip == clip)) {
                painter.Flush();
                clip = n.clip;
                if (clip == full) out.SetClip(std::nullopt);
                else out.SetClip(PixelRect{static_cast<int>(clip.x), static_cast<int>(h - clip.yMax()),
                                           static_cast<int>(clip.width + 0.5f), static_cast<int>(clip.height + 0.5f)});
            }
            painter.alpha = n.group.alpha;
            for (const Graphic* g : graphics)
                if (g->enabled) g->DrawUi(painter, n.frame.rect, n.frame.scale);
        });
        // The last batch must go out under its own clip; the clip is then lifted so that it does
        // not cut the GUI pass.
        painter.Flush();
        out.SetClip(std::nullopt);
    }

    void RunGuiPass(RenderBackend& out) {
        Gui::BeginPass();
        // OnGui may add components and so move the list's storage. The fixed count leaves those
        // for the next pass, and indexing afresh avoids a stale iterator.
        const size_t count = world->components().size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = world->components()[i];
            if (c && !c->LacksHook(Component::kGuiHook) && c->isActiveAndEnabled() && !c->destroyRequested()) c->OnGui();
        }
        Gui::EndPass(&out);
    }

    void Draw(bool withGuiPass = true) {
        RenderBackend& out = target();
        if (!out.drawsFrames()) {
            // Buttons still answer clicks here, as Button needs only the input gathered by
            // BeginPass.
            if (withGuiPass) RunGuiPass(out);
            return;
        }
        // Set before any drawing, because canvas layout and the GUI's y flip read the screen size.
        Screen::SetSize(out.width(), out.height());
        const Camera* cam = Camera::main();
        out.BeginFrame(cam ? cam->backgroundColor : owner->clearColor);
        if (cam) DrawWorld(out, cam);
        DrawCanvases(out);
        if (withGuiPass) RunGuiPass(out);
        out.EndFrame();
        ++framesDrawn;
    }
};

Presentation::Presentation(World& world, RenderBackend* backend) : hooks_(std::make_shared<Hooks>()) {
    hooks_->world = &world;
    hooks_->owner = this;
    hooks_->backend = backend;
    Input::Reset();
    EventSystem::Reset();
    Gui::Reset();
    CurrentPageAnswers() = TheGamesPageAnswers();
    // A shared pointer in the callbacks would keep Hooks alive as long as the world holds them;
    // the weak one lets it go with the presentation.
    std::weak_ptr<Hooks> weak = hooks_;
    world.AddFrameHook(FramePhase::Input, [weak] {
        if (auto h = weak.lock(); h && h->owner) h->FixInput();
    });
    world.AddFrameHook(FramePhase::Draw, [weak] {
        if (auto h = weak.lock(); h && h->owner) h->Draw();
    });
}

// Marks the hooks as dead even if a running callback's locked pointer still keeps them in memory.
Presentation::~Presentation() { hooks_->owner = nullptr; }

void Presentation::SetBackend(RenderBackend* backend) { hooks_->backend = backend; }
RenderBackend& Presentation::backend() const { return hooks_->target(); }
// Counts in framesDrawn like any other frame when the backend draws.
void Presentation::DrawNow() { hooks_->Draw(false); }
uint64_t Presentation::framesDrawn() const { return hooks_->framesDrawn; }

}  // namespace engine
