#pragma once
// Game time. Game time, frame time and the fixed step are scaled by one global time scale;
// at scale 0 no physics step, timer or routine advances and the per-frame step sees a frame
// time of 0. Unscaled time keeps running for UI animations.
#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;             // scaled game time since the world started
    double fixedTime = 0;        // game time of the last physics step
    double unscaledTime = 0;
    float deltaTime = 0;         // scaled time of this frame
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maxDeltaTime = 0.1f;   // one frame never advances more than this
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

// Reads the current world's clock.
namespace Time {
float time();              // game time; the physics step's time inside OnFixedUpdate
float deltaTime();         // frame time; the fixed step inside OnFixedUpdate
float fixedDeltaTime();
float unscaledTime();
float unscaledDeltaTime();
float timeScale();
void SetTimeScale(float scale);
uint64_t frameCount();
}  // namespace Time

}  // namespace engine
