#pragma once
// A simple particle system: particles are emitted at a rate and in bursts from the object,
// fly in a spread around the object's up axis, and change colour and size over their life.
// It plays for main.duration seconds (again and again when looping) in game time.
#include <vector>

#include "engine/core/random.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class ParticleSystem : public ComponentT<ParticleSystem, Renderer> {
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        bool playOnAwake = true;
        float startLifetime = 1.0f;
        float startSpeed = 2.0f;
        float startSize = 0.2f;
        Color startColor = Color::White();
        float gravityModifier = 0.0f;  // world units / s^2 downward
        int maxParticles = 1000;
        // World: particles stay where they were born (sparks behind a projectile). Local: they
        // move with the object (bubbles round a poisoned character).
        bool worldSpace = true;
    };
    struct Burst {
        float time = 0;  // seconds into the cycle
        int count = 10;
    };
    struct EmissionModule {
        float rateOverTime = 10.0f;  // particles per second
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        float radius = 0.0f;         // particles start anywhere within this circle
        float angle = 25.0f;         // half the spread around up, degrees (180: all around)
    };
    struct OverLifetime {
        bool enabled = false;
        Color startColor = Color::White();  // multiplies startColor at birth
        Color endColor = {1, 1, 1, 0};      // ... and at death
        float startSize = 1.0f;             // multiplies startSize
        float endSize = 1.0f;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    OverLifetime colorOverLifetime;  // colour and size over the particle's life
    SpritePtr sprite;                // null: round dots

    void OnCreate() override;
    void OnUpdate() override;
    void Draw(Painter& painter) const override;

    void Play();
    void Stop();  // stops emitting; living particles finish
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    // True while playing or while particles live.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::vector<Vec3> ParticlePositions() const;
    float time() const { return cycleTime_; }
    // Advances by `seconds` (OnUpdate does this with the frame time).
    void Simulate(float seconds);

private:
    struct Particle {
        Vec3 position;  // world, or relative to the object when simulating locally
        Vec3 velocity;
        float age;
        float lifetime;
    };
    Rng& Generator();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    Rng rng_;
    bool seeded_ = false;
};

}  // namespace engine
