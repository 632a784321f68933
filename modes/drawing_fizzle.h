#pragma once
// What a drawing that casts nothing does instead of vanishing: its trail stops, dulls to an
// ember red, thins and fades out over half a second while small puffs of smoke rise from it,
// then the trail object removes itself. Short, and it never outlives the next drawing's start.
#include "engine/core/component.h"
#include "engine/core/math.h"

class DrawingFizzle : public engine::ComponentT<DrawingFizzle> {
public:
    static constexpr float kSeconds = 0.5f;
    static constexpr int kMostPuffs = 5;

    void OnStart() override;
    void OnUpdate() override;

private:
    void Puff(engine::Vec3 at);

    float elapsed_ = 0;
    engine::Color startHead_{};
    engine::Color startTail_{};
    float startWidth_ = 0;
    float endWidth_ = 0;
};
