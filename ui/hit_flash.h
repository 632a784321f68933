#pragma once
// A white flash over a character when it is struck: a silhouette of the sprite it shows that
// frame, drawn just above it and fading out quickly.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class SpriteRenderer;
}

namespace Arcwyn::UI {

class HitFlash : public engine::ComponentT<HitFlash> {
public:
    float seconds = 0.12f;
    engine::Color color = engine::Color::White();

    // `strength` 0..1 is the flash's opacity at its start.
    void Flash(float strength = 0.85f);
    float strength() const { return left_ > 0 ? peak_ * left_ / seconds : 0.0f; }

    void OnStart() override;
    void OnUpdate() override;
    void VisitRefs(engine::RefVisitor& v) override;

private:
    engine::Ref<engine::SpriteRenderer> overlay_;
    float left_ = 0;
    float peak_ = 0;
};

}  // namespace Arcwyn::UI
