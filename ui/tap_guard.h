#pragma once
// Keeps a panel's controls from answering a tap meant for what was under it: for kSeconds after
// the panel starts to open (in unscaled time, so also over a paused fight) no press on its
// controls counts, and a press that began then does not click when it lifts later. The
// controls show as not yet interactable meanwhile. A click still needs the press to begin on
// the control and lift on it (the event system), so a stroke that ends on a control never
// clicks it. The guard keeps a canvas group of its own on the panel's object, beside the
// panel's own.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class CanvasGroup;
class Window;
}

namespace Arcwyn::UI {

class TapGuard : public engine::ComponentT<TapGuard> {
public:
    // Long enough for a finger already on its way to land (a reaction takes about a quarter
    // of a second), short enough that a player who reads the panel never waits for it.
    static constexpr float kSeconds = 0.5f;

    engine::Ref<engine::Window> window;

    void OnCreate() override;
    void OnUpdate() override;
    void VisitRefs(engine::RefVisitor& v) override;

    // Whether the panel's controls take taps now.
    bool open() const;

private:
    engine::Ref<engine::CanvasGroup> group_;
    bool wasOpen_ = false;
    double openedAt_ = 0;  // unscaled time
};

}  // namespace Arcwyn::UI
