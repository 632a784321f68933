#include "ui/tap_guard.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/window.h"

namespace Arcwyn::UI {

void TapGuard::VisitRefs(engine::RefVisitor& v) {
    v(window);
    v(group_);
}

void TapGuard::OnCreate() {
    // Shut from the start: a panel is opened by activating it, and its first frame may come
    // before this guard's first update.
    group_ = gameObject().AddComponent<engine::CanvasGroup>();
    group_->interactable = false;
}

bool TapGuard::open() const {
    const engine::CanvasGroup* g = group_.get();
    return g && g->interactable;
}

void TapGuard::OnUpdate() {
    engine::CanvasGroup* g = group_.get();
    const engine::Window* w = window.get();
    if (!g || !w) return;
    const bool isOpen = w->isOpen();
    if (isOpen && !wasOpen_) openedAt_ = engine::Time::unscaledTime();
    wasOpen_ = isOpen;
    g->interactable = isOpen && engine::Time::unscaledTime() - openedAt_ >= kSeconds;
}

}  // namespace Arcwyn::UI
