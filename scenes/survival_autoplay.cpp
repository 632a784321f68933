#include "scenes/survival_autoplay.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "characters/enemy/enemy.h"
#include "characters/player.h"
#include "engine/core/log.h"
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
constexpr int kTouch = 0;
}  // namespace

bool Requested() { return g_requested || Application::HasArgument("--autoplay") || Setting("autoplay") == "1"; }
void SetRequested(bool on) { g_requested = on; }

std::vector<Stroke> PlanDrawing(const Arcwyn::Gestures::GestureTemplate::Cloud& cloud, Vec2 centre, float size,
                                Rng& rng) {
    const float a = rng.Range(-6.0f, 6.0f) * kDeg2Rad, s = size * rng.Range(0.9f, 1.1f);
    const float c = std::cos(a), n = std::sin(a);
    std::vector<Stroke> strokes;
    int current = std::numeric_limits<int>::min();
    for (const auto& p : cloud) {
        if (strokes.empty() || p.strokeId != current) {
            strokes.emplace_back();
            current = p.strokeId;
        }
        const float x = p.x + rng.Range(-0.012f, 0.012f), y = p.y + rng.Range(-0.012f, 0.012f);
        strokes.back().push_back({centre.x + (x * c - y * n) * s, centre.y + (x * n + y * c) * s});
    }
    return strokes;
}

void Bot::OnStart() {
    rng_ = Rng(Random::HelperSeed());
    if (auto* driver = FindObjectOfType<FightDriver>()) templates_ = driver->GetTrainingSet();
    if (const std::string hold = Setting("autoplay_hold_from_level"); !hold.empty()) holdFromLevel = std::atoi(hold.c_str());
    RunReport::Add("runs", 1);
}

void Bot::OnUpdate() {
    if (steps_.empty()) Plan();
    if (steps_.empty()) return;
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    if (step) step();
}

void Bot::Plan() {
    if (PlanRestart() || PlanTalent()) return;
    if (Time::timeScale() == 0) return;  // paused by the player's pause control
    if (!PlanCast()) QueueWait(6);
}

bool Bot::PlanRestart() {
    const Player* player = Player::Instance.get();
    if (!player || !player->IsDead() || !restartAfterDeath) return false;
    QueueWait(180);  // let the game-over panel be seen
    QueueTap(restartControl);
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
    if (const SurvivalMotor* motor = SurvivalMotor::Instance.get(); holdFromLevel > 0 && motor && motor->Level() >= holdFromLevel)
        return false;
    const Arcwyn::Characters::Cast& caster = *player->GetPlayerCaster();

    const Enemy* target = nullptr;
    float best = std::numeric_limits<float>::max();
    const float px = player->transform().position().x;
    for (const Enemy* e : FindObjectsOfType<Enemy>()) {
        if (e->IsDead()) continue;
        const float d = std::fabs(e->transform().position().x - px);
        if (d < best) {
            best = d;
            target = e;
        }
    }
    if (!target) return false;

    auto templateFor = [&](const BaseSpells* spell) -> const Arcwyn::Gestures::GestureTemplate* {
        if (caster.IsOnCd(spell)) return nullptr;
        for (const auto& t : templates_)
            if (t.name() == spell->GestureName()) return &t;
        return nullptr;
    };
    const Arcwyn::Gestures::GestureTemplate* chosen = nullptr;
    for (const BaseSpells* spell : db->FindSpellsByDamageType(target->GetWeakness()))
        if ((chosen = templateFor(spell))) break;
    if (!chosen && player->hp < 60)
        for (const auto& heal : db->healSpells)
            if ((chosen = templateFor(heal.get()))) break;
    if (!chosen)
        for (const auto& attack : db->attackSpells)
            if ((chosen = templateFor(attack.get()))) break;
    if (!chosen) return false;

    const Vec2 centre{Screen::width() * 0.55f, Screen::height() * 0.55f};
    QueueDrawing(PlanDrawing(chosen->points(), centre, drawingSize, rng_));
    QueueTap(castControl);
    steps_.push_back([] { RunReport::Add("casts", 1); });
    QueueWait(4);
    return true;
}

void Bot::QueueDrawing(const std::vector<Stroke>& strokes) {
    for (const Stroke& stroke : strokes) {
        if (stroke.empty()) continue;
        steps_.push_back([p = stroke.front()] { Input::Script().NextFrame().TouchBegin(kTouch, p); });
        for (size_t i = 1; i < stroke.size(); ++i)
            steps_.push_back([p = stroke[i]] { Input::Script().NextFrame().TouchMove(kTouch, p); });
        steps_.push_back([p = stroke.back()] { Input::Script().NextFrame().TouchEnd(kTouch, p); });
    }
}

void Bot::QueueTap(const std::string& controlName) {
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
    for (int i = 0; i < frames; ++i) steps_.push_back(nullptr);
}

}  // namespace autoplay
