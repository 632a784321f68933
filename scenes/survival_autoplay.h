#pragma once
// The autoplay bot: plays a fight scene through the real input path. It picks a spell that
// beats the nearest enemy's weakness and is not cooling down, draws that spell's shipped
// gesture as scripted touches with some noise, taps the cast control, and picks a talent
// when the talent panel is open. After a death it taps restart.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "gesture/gesture_template.h"

namespace autoplay {

// Whether the bot was asked for (the --autoplay flag, or the setting "autoplay").
bool Requested();
void SetRequested(bool on);

// One stroke of screen points, in drawing order.
using Stroke = std::vector<engine::Vec2>;

// Turns a normalised template cloud into strokes of screen points: centred on `centre`,
// `size` pixels across, turned and scaled a little and jittered per point by `rng`.
std::vector<Stroke> PlanDrawing(const Arcwyn::Gestures::GestureTemplate::Cloud& cloud, engine::Vec2 centre,
                                float size, engine::Rng& rng);

class Bot : public engine::ComponentT<Bot> {
public:
    // Names of the controls the bot taps.
    std::string castControl = "CastButton";
    std::string talentChoice = "Choose1";
    std::string restartControl = "Restart";
    float drawingSize = 220.0f;  // pixels across

    bool restartAfterDeath = true;
    // From this level on the bot casts nothing more (0: never), so that enemies crowd in: for
    // pictures of a crowded fight. Set by the setting "autoplay_hold_from_level".
    int holdFromLevel = 0;

    void OnStart() override;
    void OnUpdate() override;
    // The bot plays instead of the player: a replay runs without it.
    bool InStateDigest() const override { return false; }

private:
    using Step = std::function<void()>;
    void Plan();
    bool PlanTalent();
    bool PlanRestart();
    bool PlanCast();
    void QueueDrawing(const std::vector<Stroke>& strokes);
    void QueueTap(const std::string& controlName);
    void QueueWait(int frames);

    std::deque<Step> steps_;  // one per frame
    engine::Rng rng_;
    Arcwyn::Gestures::TrainingSet templates_;
};

}  // namespace autoplay
