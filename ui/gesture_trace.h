#pragma once
// Shows, over and over, how a gesture is drawn: its first shipped drawing grows along its path
// with a bright dot where the finger is, then the whole shape stays a moment. The gesture is the
// one named by `label` (the tutorial writes each entry's gesture name there); the pictures go to
// the Image on the same object. Runs on unscaled time, so it keeps going while the game pauses.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace engine {
class Text;
}

namespace Arcwyn::UI {

class GestureTrace : public engine::ComponentT<GestureTrace> {
public:
    static constexpr int kFrames = 16;
    static constexpr float kDrawSeconds = 1.5f;
    static constexpr float kHoldSeconds = 1.0f;

    engine::Ref<engine::Text> label;

    void OnUpdate() override;
    void VisitRefs(engine::RefVisitor& v) override { v(label); }

    // The picture shown `seconds` into the loop (frame kFrames is the whole shape).
    static int FrameAt(float seconds);

private:
    std::string shown_;
    float clock_ = 0;
};

// The pictures of that gesture's trace, made once per name and kept for the run; empty when no
// shipped drawing has the name.
const std::vector<engine::SpritePtr>& GestureTraceFrames(const std::string& gestureName);

}  // namespace Arcwyn::UI
