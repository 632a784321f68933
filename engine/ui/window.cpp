/*
 * Runs a panel's opening and closing as a four-state machine over one progress value from 0 to 1.
 * Show and Close only start a move; OnUpdate advances it and settles the state, and ApplyLook
 * turns progress into scale and alpha. Progress is kept when the direction changes, so a panel
 * reopened halfway through closing grows from where it is.
 */
#include "engine/ui/window.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"

namespace engine {

CanvasGroup& Window::Group() {
    if (auto* g = gameObject().GetComponent<CanvasGroup>()) return *g;
    return *gameObject().AddComponent<CanvasGroup>();
}

void Window::OnCreate() {
    // Created active: the panel is already on screen.
    if (state_ == State::Closed && gameObject().activeInHierarchy()) {
        state_ = State::Open;
        progress_ = 1;
    }
    ApplyLook();
}

namespace {
std::function<void(bool)> g_moveListener;
const ProcessReset kResetMoveListener{"window move listener", [] { g_moveListener = nullptr; }};
}

void Window::SetMoveListener(std::function<void(bool opening)> listener) { g_moveListener = std::move(listener); }

void Window::Show() {
    if (state_ == State::Open || state_ == State::Opening) return;
    // Set before activation: an OnCreate run by SetActive then finds Opening and does not jump to
    // fully open.
    state_ = State::Opening;
    if (g_moveListener) g_moveListener(true);
    gameObject().SetActive(true);
    ApplyLook();
}

void Window::Close() {
    if (state_ == State::Closed || state_ == State::Closing) return;
    // Set before the listener runs, so a Close called from it returns at once.
    state_ = State::Closing;
    if (g_moveListener && gameObject().activeInHierarchy()) g_moveListener(false);
    if (!gameObject().activeInHierarchy()) {
        // Nothing on screen to animate (its parent is hidden): finish at once.
        progress_ = 0;
        state_ = State::Closed;
        ApplyLook();
        gameObject().SetActive(false);
        onCloseFinished.Invoke();
        return;
    }
    ApplyLook();
}

void Window::OnUpdate() {
    if (!isAnimating()) return;
    // A duration of 0 or less finishes in one update. With 0.2 seconds, a frame of 0.05 adds 0.25,
    // so four such frames complete the move.
    const float step = animationSeconds > 0 ? Time::unscaledDeltaTime() / animationSeconds : 1.0f;
    if (state_ == State::Opening) {
        progress_ = std::min(1.0f, progress_ + step);
        if (progress_ >= 1) state_ = State::Open;
        ApplyLook();
        return;
    }
    progress_ = std::max(0.0f, progress_ - step);
    ApplyLook();
    if (progress_ > 0) return;
    state_ = State::Closed;
    gameObject().SetActive(false);
    // Raised last, with the state already Closed, so a listener may call Show again.
    onCloseFinished.Invoke();
}

void Window::ApplyLook() {
    // Ease out: quick at first, settling at the end.
    const float t = 1 - (1 - progress_) * (1 - progress_);
    // Halfway, progress 0.5 gives t = 0.75; with closedScale 0.85 the scale is 0.9625.
    const float s = Lerp(closedScale, 1.0f, t);
    Vec3 scale = transform().localScale();
    transform().SetLocalScale({s, s, scale.z});
    CanvasGroup& g = Group();
    g.alpha = t;
    // No clicks on a panel on its way out.
    g.interactable = state_ != State::Closing;
}

}  // namespace engine
