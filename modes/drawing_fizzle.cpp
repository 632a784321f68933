/*
 * Fades a rejected drawing's trail. OnStart stops the trail and records its colours and widths,
 * then leaves smoke along it; OnUpdate works out each frame's look from those recorded values, so
 * the fade never compounds. Without a trail the object still times out and is destroyed.
 */
#include "modes/drawing_fizzle.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene_api.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"

using namespace engine;

namespace {

const Color kEmber = Color::Rgb(150, 60, 70);
const Color kSmoke = Color::Rgb(120, 110, 130, 200);
constexpr int kSortingAboveTrail = 1;

}  // namespace

void DrawingFizzle::OnStart() {
    auto* trail = gameObject().GetComponent<TrailRenderer>();
    if (!trail) return;
    trail->emitting = false;
    startHead_ = trail->startColor;
    startTail_ = trail->endColor;
    startWidth_ = trail->startWidth;
    endWidth_ = trail->endWidth;
    const int count = trail->positionCount();
    if (count == 0) return;
    const int puffs = std::min(kMostPuffs, count);
    // Picks the middle of each of `puffs` equal stretches, so the index stays below count: 10
    // positions and 5 puffs give 1, 3, 5, 7, 9.
    for (int i = 0; i < puffs; ++i) Puff(trail->GetPosition(count * (2 * i + 1) / (2 * puffs)));
}

void DrawingFizzle::Puff(Vec3 at) {
    const auto* trail = gameObject().GetComponent<TrailRenderer>();
    GameObject* puff = world().CreateObject("Fizzle Puff");
    puff->transform().SetPosition(at);
    auto* smoke = puff->AddComponent<ParticleSystem>();
    smoke->main.duration = 0.1f;
    smoke->main.loop = false;
    smoke->main.startLifetime = 0.45f;
    smoke->main.startSpeed = 0.9f;
    smoke->main.startSize = 0.16f;
    smoke->main.startColor = kSmoke;
    smoke->main.maxParticles = 8;
    smoke->emission.rateOverTime = 0;
    smoke->emission.bursts = {{0, 5}};
    smoke->shape.radius = 0.08f;
    smoke->shape.angle = 60;  // mostly up
    smoke->colorOverLifetime.enabled = true;
    smoke->colorOverLifetime.endColor = {1, 1, 1, 0};
    smoke->colorOverLifetime.endSize = 1.8f;
    if (trail) smoke->sortingOrder = trail->sortingOrder + kSortingAboveTrail;
    // The puff is its own object, so it outlasts the trail's half second; 0.7 s covers the 0.45 s
    // particle lifetime.
    Destroy(puff, 0.7f);
}

void DrawingFizzle::OnUpdate() {
    elapsed_ += Time::deltaTime();
    const float t = std::min(1.0f, elapsed_ / kSeconds);
    if (auto* trail = gameObject().GetComponent<TrailRenderer>()) {
        const float fade = 1 - t;
        // Tripling t completes the colour change a third of the way through, while alpha keeps
        // falling until the end.
        Color head = Lerp(startHead_, kEmber, std::min(1.0f, 3 * t));
        Color tail = Lerp(startTail_, kEmber, std::min(1.0f, 3 * t));
        head.a *= fade;
        tail.a *= fade;
        trail->startColor = head;
        trail->endColor = tail;
        // Width shrinks only to 40% of its start; alpha does the vanishing.
        trail->startWidth = startWidth_ * (1 - 0.6f * t);
        trail->endWidth = endWidth_ * (1 - 0.6f * t);
    }
    if (t >= 1) Destroy(&gameObject());
}
