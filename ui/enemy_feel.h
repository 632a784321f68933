#pragma once
// How an enemy answers the fight: a damage number over it for every blow (large and in the
// damage type's colour on its weakness, small and grey when resisted), a white flash and a short
// knock-back, a visible wind-up (it leans back and reddens) before each of its strikes, a lunge as
// the strike lands, and at its death a burst in its weakness' colours while it fades. A heavy
// blow shakes the screen. A boss announces itself to the HUD (BossWatch).
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Arcwyn::Characters::Enemy {
class Enemy;
struct Hit;
}  // namespace Arcwyn::Characters::Enemy

namespace Arcwyn::UI {

class EnemyFeel : public engine::ComponentT<EnemyFeel> {
public:
    // A blow of at least this much, or one that fells a boss, shakes the screen.
    static constexpr float kHeavyHit = 30.0f;
    float numberHeight = 1.3f;  // world units above the feet where numbers appear (times the scale)

    void OnStart() override;
    void OnUpdate() override;

    // What the tests and the HUD read back.
    float windUp() const { return windUpLeft_ > 0 ? 1 - windUpLeft_ / windUpSeconds_ : 0.0f; }
    float knockedBack() const { return knocked_; }

private:
    void Hit(Characters::Enemy::Enemy& enemy, const Characters::Enemy::Hit& hit);
    void Died(Characters::Enemy::Enemy& enemy);
    void Knock(float distance);
    void Burst(const Characters::Enemy::Enemy& enemy);

    float windUpSeconds_ = 0.5f;
    float windUpLeft_ = 0;
    float lungeLeft_ = 0;
    float knockLeft_ = 0;      // seconds of the push still to go
    float knockDistance_ = 0;  // of the push going on
    float recoil_ = 0;         // pushed out of place by the push (a standing enemy comes back)
    float knocked_ = 0;        // world units pushed so far in this run (tests)
    float deadFor_ = -1;       // seconds since death; negative while alive
    // Blows landing together fan out a little. Counted per enemy, not for the process: a count
    // carried from one fight to the next would set the next fight's numbers apart from its
    // replay (a replay starts with none).
    int spread_ = 0;
};

}  // namespace Arcwyn::UI
