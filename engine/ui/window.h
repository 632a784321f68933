#pragma once
// A panel of the widget pack. Show() activates the panel and grows and fades it in; Close()
// shrinks and fades it out, then deactivates it and raises onCloseFinished once. The
// animation runs in unscaled time, so panels work while the game is paused. A panel that is
// active when the scene starts counts as open.
#include <functional>

#include "engine/core/component.h"
#include "engine/ui/ui_event.h"

namespace engine {

class CanvasGroup;

class Window : public ComponentT<Window> {
public:
    float animationSeconds = 0.2f;
    float closedScale = 0.85f;  // size at the closed end of the animation
    UiEvent<> onCloseFinished;

    void Show();
    void Close();
    // Hears every panel that starts to open (true) or to close on screen (false); the game
    // gives them their sound. Null: none.
    static void SetMoveListener(std::function<void(bool opening)> listener);
    bool isOpen() const { return state_ == State::Opening || state_ == State::Open; }
    bool isAnimating() const { return state_ == State::Opening || state_ == State::Closing; }

    void OnCreate() override;
    void OnUpdate() override;

private:
    enum class State { Closed, Opening, Open, Closing };
    void ApplyLook();
    CanvasGroup& Group();

    State state_ = State::Closed;
    float progress_ = 0;  // 0 closed .. 1 open
};

}  // namespace engine
