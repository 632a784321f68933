/*
 * Emits, moves and retires particles, and draws each as a sprite or a disc. OnUpdate passes the
 * frame time to Simulate, which ages the living particles first and then, while playing, emits
 * bursts and the steady rate through Emit. Positions are stored in world space or relative to the
 * object, and Draw and ParticlePositions add the object's position in the second case.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/painter.h"

namespace engine {

Rng& ParticleSystem::Generator() {
    // Its own generator, so effects never shift the game's shared random sequence.
    if (!seeded_) {
        rng_ = Rng(static_cast<uint64_t>(static_cast<uint32_t>(GetInstanceID())) * 2654435761u + 1u);
        seeded_ = true;
    }
    return rng_;
}

void ParticleSystem::OnCreate() {
    if (main.playOnAwake) Play();
}

void ParticleSystem::OnUpdate() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play() {
    // Calling Play while already playing does not restart the cycle.
    if (!playing_) {
        cycleTime_ = 0;
        emitCarry_ = 0;
    }
    playing_ = true;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    const Vec3 origin = main.worldSpace ? transform().position() : Vec3{};
    const Vec3 up = transform().up();
    const float baseAngle = std::atan2(up.y, up.x);
    // At maxParticles the rest of the request is dropped, not queued.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < main.maxParticles; ++i) {
        const float spread = shape.angle * kDeg2Rad;
        const float a = baseAngle + (Generator().Range(0.0f, 1.0f) * 2 - 1) * spread;
        const Vec3 dir{std::cos(a), std::sin(a), 0};
        // The square root spreads particles evenly over the circle's area: a draw of 0.25 lands at
        // half the radius, which encloses a quarter of the area.
        const float r = shape.radius * std::sqrt(Generator().Range(0.0f, 1.0f));
        const float ra = Generator().Range(0.0f, 1.0f) * 2 * kPi;
        // The minimum lifetime keeps Draw's age / lifetime from dividing by zero.
        particles_.push_back({origin + Vec3{std::cos(ra) * r, std::sin(ra) * r, 0}, dir * main.startSpeed, 0,
                              std::max(main.startLifetime, 1e-3f)});
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= main.gravityModifier * dt;
        p.position += p.velocity * dt;
    }
    // Dead particles go before emission, freeing room under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Ageing has already run, so living particles finish after Stop.
    if (!playing_) return;

    const float before = cycleTime_;
    cycleTime_ += dt;
    // The interval includes its start but not its end, so a burst on a step boundary fires once.
    for (const Burst& b : emission.bursts)
        if (b.time >= before && b.time < cycleTime_) Emit(b.count);
    // The fraction carries over: 10 per second at 0.016 s adds 0.16 a step, so the seventh step
    // emits one and keeps 0.12.
    emitCarry_ += emission.rateOverTime * dt;
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    if (cycleTime_ >= main.duration) {
        if (main.loop) {
            // With a duration of 5, a cycle time of 5.01 wraps to 0.01 and a burst at 0 fires
            // below; the next step starts from 0.01 and does not repeat it.
            cycleTime_ = std::fmod(cycleTime_, std::max(main.duration, 1e-3f));
            // Bursts at the very start of the new cycle.
            for (const Burst& b : emission.bursts)
                if (b.time < cycleTime_) Emit(b.count);
        } else {
            playing_ = false;
        }
    }
}

std::vector<Vec3> ParticleSystem::ParticlePositions() const {
    std::vector<Vec3> out;
    const Vec3 offset = main.worldSpace ? Vec3{} : transform().position();
    for (const Particle& p : particles_) out.push_back(p.position + offset);
    return out;
}

void ParticleSystem::Draw(Painter& painter) const {
    const Vec3 offset = main.worldSpace ? Vec3{} : transform().position();
    for (const Particle& p : particles_) {
        const float t = Clamp01(p.age / p.lifetime);
        Color c = main.startColor;
        float size = main.startSize;
        if (colorOverLifetime.enabled) {
            const Color k = Lerp(colorOverLifetime.startColor, colorOverLifetime.endColor, t);
            c = {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
            size *= Lerp(colorOverLifetime.startSize, colorOverLifetime.endSize, t);
        }
        const float h = size * 0.5f;
        const Vec2 at = (p.position + offset).XY();
        if (sprite)
            painter.Rect({at.x - h, at.y - h}, {size, size}, c, sprite.get());
        else
            painter.Disc(at, h, c, 10);
    }
}

}  // namespace engine
