#pragma once
// The autoplay bot: plays a fight scene through the real input path. It picks a spell that
// beats the nearest enemy's weakness and is not cooling down, draws that spell's shipped
// gesture as scripted touches with some noise, taps the cast control, and picks a talent
// when the talent panel is open. After a death it taps restart.
//
// Left alone it plays like no person can: it reads every weakness at once and draws a clean
// shape in half a second. With a handicap (Handicap::Human(), the setting "autoplay_handicap"
// = "human") it plays as a fair player of a phone game does; the journey's balance is measured
// with it (bench/journey_balance_bench.cpp).
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "gesture/gesture_template.h"

namespace Arcwyn::Spells {
class BaseSpells;
}

namespace autoplay {

// Whether the bot was asked for (the --autoplay flag, or the setting "autoplay").
bool Requested();
void SetRequested(bool on);

// One stroke of screen points, in drawing order.
using Stroke = std::vector<engine::Vec2>;

// How loosely a shape is drawn: each point off by up to `wobble` of its size, the whole shape
// turned by up to `turnDegrees` and sized within `scale` of the size asked for.
struct Sloppiness {
    float wobble = 0.012f;
    float turnDegrees = 6.0f;
    float scale = 0.1f;
};

// Turns a normalised template cloud into strokes of screen points: centred on `centre`,
// `size` pixels across, turned and scaled a little and jittered per point by `rng`.
std::vector<Stroke> PlanDrawing(const Arcwyn::Gestures::GestureTemplate::Cloud& cloud, engine::Vec2 centre,
                                float size, engine::Rng& rng, const Sloppiness& sloppiness = {});

// What keeps the bot from playing perfectly. The default is none: no delay, clean shapes.
struct Handicap {
    // Seconds from choosing a target to the first touch: a person looks, finds the weakness
    // badge and recalls the shape (drawn anew for each cast, uniform in the range).
    float reactionMin = 0, reactionMax = 0;
    // Seconds a shape takes to draw, from the first touch to the last lift (uniform in the
    // range); 0: a point each frame, about half a second for a shape of 32 points.
    float drawMin = 0, drawMax = 0;
    // Seconds from lifting the finger to tapping the cast control.
    float castDelayMin = 0, castDelayMax = 0;
    Sloppiness sloppiness;
    // Share of casts whose spell is picked without looking at the weakness (any bolt).
    float misreadChance = 0;

    // A fair human player on a phone (see the document of bench/journey_balance_bench.cpp).
    static Handicap Human();
};
// The handicap of every bot started from now on (also the setting "autoplay_handicap":
// "human", or "none").
void SetHandicap(const Handicap& handicap);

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
    Handicap handicap;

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
    // The strokes as touches, a point a frame, or spread over `frames` frames when more.
    void QueueDrawing(const std::vector<Stroke>& strokes, int frames = 0);
    int FramesFor(float min, float max);
    void QueueWaitSeconds(float min, float max);
    const Arcwyn::Gestures::GestureTemplate* Misread(const std::function<const Arcwyn::Gestures::GestureTemplate*(
                                                         const Arcwyn::Spells::BaseSpells*)>& templateFor);
    void QueueTap(const std::string& controlName);
    void QueueWait(int frames);

    std::deque<Step> steps_;  // one per frame
    engine::Rng rng_;
    Arcwyn::Gestures::TrainingSet templates_;
};

}  // namespace autoplay
