/*
 * Plays a survival fight by turning each decision into a queue of steps, one run per update: a
 * touch, a tap, a count or an empty wait. A new plan is made only when the queue is empty, so a
 * plan runs to its end on what was true when it was queued. Restart is tried first, then the
 * talent panel, then a cast. A cast picks a target and a spell, turns the spell's template into
 * jittered strokes, and queues them between the handicap's waits. The bot's random choices share
 * one generator, so the order of the draws matters.
 */
#include "scenes/survival_autoplay.h"

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <limits>
#include <optional>

#include "characters/enemy/enemy.h"
#include "characters/player.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/run_report.h"
#include "engine/core/scene_api.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/resources.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "modes/fight_driver.h"
#include "modes/survival_motor.h"
#include "spells/base_spells.h"
#include "spells/cast.h"
#include "spells/database/spell_database.h"
#include "ui/tap_guard.h"

using namespace engine;
using Arcwyn::Characters::Player;
using Arcwyn::Characters::Enemy::Enemy;
using Arcwyn::Spells::BaseSpells;
using Arcwyn::Spells::database::SpellDatabase;

namespace autoplay {

namespace {
bool g_requested = false;
std::optional<Handicap> g_handicap;
const ProcessReset kResetRequested{"autoplay requested", [] {
    g_requested = false;
    g_handicap.reset();
}};
constexpr int kTouch = 0;
constexpr float kFrameSeconds = 1.0f / 60.0f;
}  // namespace

// A fair player: 0.35 to 0.8 s to read the badge and start, a shape in 0.6 to 1 s, 0.15 to 0.35 s to reach the cast control, points off by up to 3 % of the
// shape with the shape turned up to 25° and sized 20 % either way (about one drawing in eight
// comes out as "No match"), and one cast in ten of a bolt picked without reading the weakness.
Handicap Handicap::Human() {
    Handicap h;
    h.reactionMin = 0.35f;
    h.reactionMax = 0.8f;
    h.drawMin = 0.6f;
    h.drawMax = 1.0f;
    h.castDelayMin = 0.15f;
    h.castDelayMax = 0.35f;
    h.sloppiness = {0.03f, 25.0f, 0.2f};
    h.misreadChance = 0.1f;
    return h;
}

void SetHandicap(const Handicap& handicap) { g_handicap = handicap; }

// Any one source is enough, so SetRequested(false) does not overrule the flag or the setting.
bool Requested() { return g_requested || Application::HasArgument("--autoplay") || Setting("autoplay") == "1"; }
void SetRequested(bool on) { g_requested = on; }

std::vector<Stroke> PlanDrawing(const Arcwyn::Gestures::GestureTemplate::Cloud& cloud, Vec2 centre, float size,
                                Rng& rng, const Sloppiness& sloppiness) {
    const float turn = sloppiness.turnDegrees, wobble = sloppiness.wobble;
    // One angle and one size serve the whole shape. With size 220 and scale 0.1 the drawing comes
    // out 198 to 242 pixels across.
    const float a = rng.Range(-turn, turn) * kDeg2Rad, s = size * rng.Range(1 - sloppiness.scale, 1 + sloppiness.scale);
    const float c = std::cos(a), n = std::sin(a);
    std::vector<Stroke> strokes;
    int current = std::numeric_limits<int>::min();
    for (const auto& p : cloud) {
        // A stroke ends where the id changes, so the points of one stroke must be neighbours in
        // the cloud. The empty test opens the first stroke whatever its id.
        if (strokes.empty() || p.strokeId != current) {
            strokes.emplace_back();
            current = p.strokeId;
        }
        const float x = p.x + rng.Range(-wobble, wobble), y = p.y + rng.Range(-wobble, wobble);
        // The jitter is added before scaling, so it grows with the drawing: a wobble of 0.03 at
        // 220 pixels is up to 6.6 pixels on each axis.
        strokes.back().push_back({centre.x + (x * c - y * n) * s, centre.y + (x * n + y * c) * s});
    }
    return strokes;
}

void Bot::OnStart() {
    rng_ = Rng(Random::HelperSeed());
    if (auto* driver = FindObjectOfType<FightDriver>()) templates_ = driver->GetTrainingSet();
    // Text that is not a number becomes 0, which means the bot never holds back.
    if (const std::string hold = Setting("autoplay_hold_from_level"); !hold.empty()) holdFromLevel = std::atoi(hold.c_str());
    // The handicap is copied here, so a later SetHandicap leaves a running bot as it is. The
    // settings "human" and "none" below win over it.
    if (g_handicap) handicap = *g_handicap;
    if (const std::string h = Setting("autoplay_handicap"); h == "human") handicap = Handicap::Human();
    else if (h == "none") handicap = Handicap{};
    else if (!h.empty()) Log("autoplay: no handicap \"" + h + "\" (human or none); playing without one");
    RunReport::Add("runs", 1);
}

void Bot::OnUpdate() {
    if (steps_.empty()) Plan();
    if (steps_.empty()) return;
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    // An empty step is a wait: it uses up this update and does nothing.
    if (step) step();
}

void Bot::Plan() {
    // Both are tried before the pause check, so a restart or a talent can still be planned while
    // the time scale is 0.
    if (PlanRestart() || PlanTalent()) return;
    if (Time::timeScale() == 0) return;  // paused by the player's pause control
    // With nothing to cast, the bot looks again six updates later instead of searching the scene
    // on every one.
    if (!PlanCast()) QueueWait(6);
}

bool Bot::PlanRestart() {
    const Player* player = Player::Instance.get();
    if (!player || !player->IsDead() || !restartAfterDeath) return false;
    QueueWait(180);  // let the game-over panel be seen
    QueueTap(restartControl);
    // Gives the restart time to happen; planning sooner could find the player still dead and queue
    // a second one.
    QueueWait(60);
    return true;
}

bool Bot::PlanTalent() {
    const SurvivalMotor* motor = SurvivalMotor::Instance.get();
    if (!motor || !motor->AIPause()) return false;
    QueueWait(static_cast<int>(Arcwyn::UI::TapGuard::kSeconds * 60) + 10);  // the panel opens and takes taps
    QueueTap(talentChoice);
    QueueWait(40);  // and closes
    return true;
}

bool Bot::PlanCast() {
    Player* player = Player::Instance.get();
    const SpellDatabase* db = SpellDatabase::Instance();
    if (!player || player->IsDead() || !db || !player->GetPlayerCaster()) return false;
    // Only casting stops at this level; restarts and talents are still planned.
    if (const SurvivalMotor* motor = SurvivalMotor::Instance.get(); holdFromLevel > 0 && motor && motor->Level() >= holdFromLevel)
        return false;
    const Arcwyn::Characters::Cast& caster = *player->GetPlayerCaster();

    const Enemy* target = nullptr;
    float best = std::numeric_limits<float>::max();
    const float px = player->transform().position().x;
    for (const Enemy* e : FindObjectsOfType<Enemy>()) {
        if (e->IsDead()) continue;
        const float d = std::fabs(e->transform().position().x - px);
        // Distance counts along x only, and on a tie the enemy found first stays the target.
        if (d < best) {
            best = d;
            target = e;
        }
    }
    if (!target) return false;

    // Gives nullptr for a spell that is cooling down or has no template of its gesture's name, so
    // the loops below move on to the next spell. The pointer leads into templates_, which must not
    // change while it is in use.
    auto templateFor = [&](const BaseSpells* spell) -> const Arcwyn::Gestures::GestureTemplate* {
        if (caster.IsOnCd(spell)) return nullptr;
        for (const auto& t : templates_)
            if (t.name() == spell->GestureName()) return &t;
        return nullptr;
    };
    const Arcwyn::Gestures::GestureTemplate* chosen = nullptr;
    // Without a misread chance no random number is drawn here. A misread that yields nothing falls
    // through to the ordinary choice.
    if (handicap.misreadChance > 0 && rng_.Range(0.0f, 1.0f) < handicap.misreadChance) chosen = Misread(templateFor);
    if (!chosen)
        for (const BaseSpells* spell : db->FindSpellsByDamageType(target->GetWeakness()))
            if ((chosen = templateFor(spell))) break;
    // A heal is considered only when no spell for the weakness is ready and health is below 60;
    // any ready attack spell comes last.
    if (!chosen && player->hp < 60)
        for (const auto& heal : db->healSpells)
            if ((chosen = templateFor(heal.get()))) break;
    if (!chosen)
        for (const auto& attack : db->attackSpells)
            if ((chosen = templateFor(attack.get()))) break;
    if (!chosen) return false;

    const Vec2 centre{Screen::width() * 0.55f, Screen::height() * 0.55f};
    QueueWaitSeconds(handicap.reactionMin, handicap.reactionMax);
    // One draw after the other: the order of a call's arguments is the compiler's.
    const std::vector<Stroke> strokes = PlanDrawing(chosen->points(), centre, drawingSize, rng_, handicap.sloppiness);
    QueueDrawing(strokes, FramesFor(handicap.drawMin, handicap.drawMax));
    QueueWaitSeconds(handicap.castDelayMin, handicap.castDelayMax);
    QueueTap(castControl);
    steps_.push_back([] { RunReport::Add("casts", 1); });
    QueueWait(4);
    return true;
}

// Any attack spell that is not cooling down, whatever the weakness.
const Arcwyn::Gestures::GestureTemplate* Bot::Misread(
    const std::function<const Arcwyn::Gestures::GestureTemplate*(const BaseSpells*)>& templateFor) {
    const SpellDatabase* db = SpellDatabase::Instance();
    if (!db || db->attackSpells.empty()) return nullptr;
    const size_t pick = static_cast<size_t>(rng_.Range(0, static_cast<int>(db->attackSpells.size())));
    // There is no second pick: if this spell is not ready, PlanCast chooses as usual, so misreads
    // can be rarer than misreadChance.
    return templateFor(db->attackSpells[pick].get());
}

void Bot::QueueDrawing(const std::vector<Stroke>& strokes, int frames) {
    size_t points = 0;
    for (const Stroke& stroke : strokes) points += stroke.size();
    // Point i goes at frame i × frames / points: the frames between points are waits.
    size_t sent = 0;
    // For 32 points over 48 frames, points 0 to 3 are due at frames 0, 1, 3 and 4, so only point 2
    // gets a wait, of one frame. With more frames than points, due times differ by at least one
    // and the wait is never negative.
    auto waitBefore = [&] {
        if (points == 0 || frames <= static_cast<int>(points)) return;
        const size_t due = sent * static_cast<size_t>(frames) / points;
        const size_t previous = sent == 0 ? 0 : (sent - 1) * static_cast<size_t>(frames) / points;
        if (sent > 0) QueueWait(static_cast<int>(due - previous) - 1);
    };
    for (const Stroke& stroke : strokes) {
        if (stroke.empty()) continue;
        waitBefore();
        // The point is captured by value because the strokes are gone by the time the step runs.
        steps_.push_back([p = stroke.front()] { Input::Script().NextFrame().TouchBegin(kTouch, p); });
        ++sent;
        for (size_t i = 1; i < stroke.size(); ++i) {
            waitBefore();
            steps_.push_back([p = stroke[i]] { Input::Script().NextFrame().TouchMove(kTouch, p); });
            ++sent;
        }
        // The lift takes a step of its own that the spreading does not count, so each stroke adds
        // one frame to the drawing.
        steps_.push_back([p = stroke.back()] { Input::Script().NextFrame().TouchEnd(kTouch, p); });
    }
}

int Bot::FramesFor(float min, float max) {
    // A zero range means no delay and draws no random number. Otherwise 0.6 to 1 s becomes 36 to
    // 60 frames.
    if (max <= 0) return 0;
    return static_cast<int>(std::lround(rng_.Range(min, max) / kFrameSeconds));
}

void Bot::QueueWaitSeconds(float min, float max) { QueueWait(FramesFor(min, max)); }

void Bot::QueueTap(const std::string& controlName) {
    // The control is looked up when the step runs, not when it is queued, since a panel may appear
    // or move in the meantime.
    auto centreOf = [controlName]() -> std::optional<Vec2> {
        const GameObject* control = Find(controlName);
        if (!control) return std::nullopt;
        return ScreenRectOf(*control).center();
    };
    steps_.push_back([centreOf, controlName] {
        if (const auto c = centreOf())
            Input::Script().NextFrame().TouchBegin(kTouch, *c);
        else
            Log("autoplay: no control named " + controlName);
    });
    steps_.push_back([centreOf] {
        if (const auto c = centreOf()) Input::Script().NextFrame().TouchEnd(kTouch, *c);
    });
}

void Bot::QueueWait(int frames) {
    // A count of zero or less queues nothing.
    for (int i = 0; i < frames; ++i) steps_.push_back(nullptr);
}

}  // namespace autoplay
