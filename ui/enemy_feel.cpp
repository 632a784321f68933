/*
 * The enemy's events only set timers and spawn one-off effects; OnUpdate turns the timers into
 * movement, tilt and colour. OnStart subscribes to hits, wind-ups, strikes and death, and does
 * nothing on an object without an Enemy. The push moves the object itself, on top of whatever else
 * moves it, whereas tilt and sprite colour are written afresh each frame. Wind-up and lunge share
 * the tilt, with the wind-up taking precedence, so the handlers clear one before starting the
 * other.
 */
#include "ui/enemy_feel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "characters/enemy/enemy.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_api.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "ui/boss_watch.h"
#include "ui/camera_shake.h"
#include "ui/element_colors.h"
#include "ui/floating_number.h"
#include "ui/hit_flash.h"

namespace Arcwyn::UI {

using Characters::Enemy::Enemy;
using Characters::Enemy::HitKind;

namespace {

constexpr float kKnockSeconds = 0.12f;
constexpr float kRecoilReturnSpeed = 3.0f;  // world units a second
constexpr float kLungeSeconds = 0.18f;
constexpr float kLeanBackDegrees = 9.0f;
constexpr float kLungeDegrees = 7.0f;
constexpr float kFadeAfterDeath = 0.45f;
constexpr float kFadeSeconds = 0.5f;
constexpr int kBurstSorting = 30;  // under the player's drawing

// A plain hit gives 0, which Knock ignores, so it neither pushes the enemy nor cuts short a push
// under way.
float KnockFor(HitKind kind) {
    switch (kind) {
        case HitKind::Weakness: return 0.35f;
        case HitKind::Resisted: return 0.12f;
        case HitKind::Plain: break;
    }
    return 0.0f;
}

NumberStyle StyleFor(HitKind kind, Spells::DamageTypes weakness) {
    switch (kind) {
        case HitKind::Weakness: return {54, ElementColorsOf(weakness).light, 0.9f};
        case HitKind::Resisted: return {30, engine::Color::Rgb(176, 180, 196), 0.7f};
        case HitKind::Plain: break;
    }
    return {36, engine::Color::Rgb(255, 248, 230), 0.8f};
}

// Rounds to the nearest whole number but shows at least 1, so a blow of 0.2 reads "1" and one of
// 2.5 reads "3".
std::string Amount(float amount) { return std::to_string(std::max(1L, std::lround(amount))); }

// Fast at first, then slowing: halfway through the time, three quarters of the way is done.
float Ease(float t) { return 1 - (1 - t) * (1 - t); }

}  // namespace

void EnemyFeel::OnStart() {
    Enemy* enemy = gameObject().GetComponent<Enemy>();
    if (!enemy) return;
    // The handlers capture Refs instead of raw pointers, so an event that fires after this
    // component is gone does nothing.
    const engine::Ref<EnemyFeel> self(this);
    const engine::Ref<Enemy> of(enemy);
    enemy->OnHit.Subscribe([self, of](const Characters::Enemy::Hit& hit) {
        if (EnemyFeel* f = self.get(); f && of) f->Hit(*of.get(), hit);
    });
    enemy->OnWindUp.Subscribe([self](float seconds) {
        if (EnemyFeel* f = self.get()) {
            // The floor keeps windUp() from dividing by zero when a strike comes without warning
            // time.
            f->windUpSeconds_ = std::max(seconds, 0.01f);
            f->windUpLeft_ = f->windUpSeconds_;
        }
    });
    enemy->OnStrike.Subscribe([self] {
        if (EnemyFeel* f = self.get()) {
            // The wind-up must end here, because OnUpdate plays the lunge only when no wind-up
            // time is left.
            f->windUpLeft_ = 0;
            f->lungeLeft_ = kLungeSeconds;
        }
    });
    enemy->OnDied.Subscribe([self, of] {
        if (EnemyFeel* f = self.get(); f && of) f->Died(*of.get());
    });
    if (enemy->Boss) BossWatch::Announce(*enemy);
}

void EnemyFeel::Hit(Enemy& enemy, const Characters::Enemy::Hit& hit) {
    // The absolute value keeps the height positive for an enemy mirrored vertically.
    const float scale = std::fabs(transform().lossyScale().y);
    const engine::Vec3 feet = transform().position();
    // Successive blows land at -0.3, 0 and 0.3 from the centre, then start over.
    const float x = feet.x + static_cast<float>(spread_++ % 3 - 1) * 0.3f;
    FloatingNumber::Spawn({x, feet.y + numberHeight * scale, 0}, Amount(hit.amount), StyleFor(hit.kind, enemy.GetWeakness()));
    if (auto* flash = gameObject().GetComponent<HitFlash>()) flash->Flash(hit.kind == HitKind::Weakness ? 0.9f : 0.6f);
    // A boss is pushed about a third as far: 0.35 becomes 0.1225 on its weakness.
    Knock(KnockFor(hit.kind) * (enemy.Boss ? 0.35f : 1.0f));
    if (hit.amount >= kHeavyHit || (hit.killed && enemy.Boss)) CameraShake::Shake(0.08f, 0.18f);
}

void EnemyFeel::Knock(float distance) {
    if (distance <= 0) return;
    // A new push replaces the rest of the old one instead of adding to it.
    knockDistance_ = distance;
    knockLeft_ = kKnockSeconds;
}

void EnemyFeel::Died(Enemy& enemy) {
    // Leaving the negative range starts the fade in OnUpdate; clearing both timers below stops a
    // strike pose from playing on in death.
    deadFor_ = 0;
    windUpLeft_ = lungeLeft_ = 0;
    if (auto* flash = gameObject().GetComponent<HitFlash>()) flash->Flash(1.0f);
    Burst(enemy);
}

void EnemyFeel::Burst(const Enemy& enemy) {
    const float scale = std::fabs(transform().lossyScale().y);
    const engine::Vec3 feet = transform().position();
    // The burst is an object of its own, so it does not move or fade with the enemy.
    engine::GameObject* burst = engine::CurrentWorld().CreateObject("Death Burst");
    burst->transform().SetPosition({feet.x, feet.y + 0.6f * scale, feet.z});
    auto* p = burst->AddComponent<engine::ParticleSystem>();
    const ElementColors colors = ElementColorsOf(enemy.GetWeakness());
    p->main.duration = 0.2f;
    p->main.loop = false;
    p->main.startLifetime = 0.5f;
    p->main.startSpeed = enemy.Boss ? 4.5f : 3.2f;
    p->main.startSize = enemy.Boss ? 0.3f : 0.2f;
    p->main.startColor = colors.light;
    p->main.gravityModifier = 3.0f;
    p->emission.rateOverTime = 0;
    // With a rate of zero, all the particles come from this one burst at time 0.
    p->emission.bursts = {{0.0f, enemy.Boss ? 60 : 28}};
    p->shape.radius = 0.3f * scale;
    p->shape.angle = 180;
    p->colorOverLifetime.enabled = true;
    p->colorOverLifetime.startColor = engine::Color::White();
    p->colorOverLifetime.endColor = {colors.dark.r, colors.dark.g, colors.dark.b, 0};
    p->colorOverLifetime.endSize = 0.3f;
    p->sortingOrder = kBurstSorting;
    // One second outlasts the particles' 0.5 s lifetime, so none is cut off in view.
    engine::Destroy(burst, 1.0f);
}

void EnemyFeel::OnUpdate() {
    const float dt = engine::Time::deltaTime();
    const Enemy* enemy = gameObject().GetComponent<Enemy>();
    engine::Transform& t = transform();

    if (knockLeft_ > 0) {
        const float before = 1 - knockLeft_ / kKnockSeconds;
        knockLeft_ = std::max(0.0f, knockLeft_ - dt);
        // Moves by the difference in eased progress since the last frame, so the steps add up to
        // knockDistance_ at any frame rate. A push of 0.35 has covered 0.2625 at half time.
        const float step = knockDistance_ * (Ease(1 - knockLeft_ / kKnockSeconds) - Ease(before));
        t.Translate({step, 0, 0});
        knocked_ += step;
        // An enemy that stands (at the player, or fallen) springs back; a walking one just lost ground.
        if (enemy && enemy->isStopped()) recoil_ += step;
    } else if (recoil_ > 0) {
        // The return waits until the push is over, and the minimum stops it from overshooting;
        // 0.35 units take about 0.12 s.
        const float back = std::min(recoil_, kRecoilReturnSpeed * dt);
        t.Translate({-back, 0, 0});
        recoil_ -= back;
    }

    float lean = 0;
    float redden = 0;
    if (windUpLeft_ > 0) {
        windUpLeft_ = std::max(0.0f, windUpLeft_ - dt);
        // Grows from 0 towards 1: with 0.1 s left of a 0.5 s wind-up it is 0.8, a lean of 7.2
        // degrees.
        const float w = windUp();
        lean = -kLeanBackDegrees * w;
        redden = w;
    } else if (lungeLeft_ > 0) {
        lungeLeft_ = std::max(0.0f, lungeLeft_ - dt);
        // The lunge starts near its full tilt and straightens linearly: 3.5 degrees with 0.09 s
        // left.
        lean = kLungeDegrees * lungeLeft_ / kLungeSeconds;
    }
    // Set outright rather than added, so the tilt cannot build up and returns to zero when both
    // timers are idle.
    t.SetLocalEulerAngles({0, 0, lean});

    if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>()) {
        float alpha = 1;
        if (deadFor_ >= 0) {
            deadFor_ += dt;
            // Full opacity holds for 0.45 s, then falls: 0.5 at 0.7 s after death and 0 from 0.95
            // s on.
            alpha = 1 - std::clamp((deadFor_ - kFadeAfterDeath) / kFadeSeconds, 0.0f, 1.0f);
        }
        // Red stays at 1 while green and blue drop, to 0.5 and 0.4 at most. This overwrites the
        // sprite's colour every frame, so a tint set elsewhere does not last.
        sprite->color = {1, 1 - 0.5f * redden, 1 - 0.6f * redden, alpha};
    }
}

}  // namespace Arcwyn::UI
