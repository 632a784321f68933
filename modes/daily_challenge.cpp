#include "modes/daily_challenge.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_api.h"
#include "engine/core/wall_clock.h"
#include "engine/platform/prefs.h"
#include "engine/replay/carried_state.h"

namespace Arcwyn::Daily {

namespace {

std::optional<Chosen> g_chosen;

// The choice rides in every scene load line, so that a recording that begins at the fight's
// load plays the same challenge (and a run id of its own) as the run had.
const engine::CarriedState g_day{"daily", [] { return g_chosen ? g_chosen->day : std::string(); },
                                 [](const std::string& day) {
                                     if (day.empty() || !engine::WallClock::DayNumber(day)) g_chosen.reset();
                                     else g_chosen = Chosen{day, g_chosen ? g_chosen->runId : std::string()};
                                 }};
const engine::CarriedState g_runId{"daily_id", [] { return g_chosen ? g_chosen->runId : std::string(); },
                                   [](const std::string& id) {
                                       if (g_chosen) g_chosen->runId = id;
                                   }};

}  // namespace

uint64_t SeedOf(std::string_view date) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : std::string_view("arcwyn daily ")) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    for (const char c : date) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    return h;
}

std::string Today() { return engine::WallClock::UtcDate(); }

std::string DayBefore(const std::string& date) {
    const std::optional<int64_t> day = engine::WallClock::DayNumber(date);
    return day ? engine::WallClock::DateOfDay(*day - 1) : std::string();
}

void Play() {
    // The id is drawn before the fight seeds everything from the day: every run of the day has
    // its own, as its score must on the board.
    g_chosen = Chosen{Today(), engine::NewGuidHex()};
    engine::Log("daily challenge of " + g_chosen->day);
    engine::LoadScene(kScene);
}

std::optional<Chosen> TakeChosenAndSeed() {
    std::optional<Chosen> chosen = std::move(g_chosen);
    g_chosen.reset();
    if (!chosen) return std::nullopt;
    const bool hex = chosen->runId.size() == 32 &&
                     chosen->runId.find_first_not_of("0123456789abcdef") == std::string::npos;
    if (!hex) chosen->runId = engine::NewGuidHex();
    engine::Random::Seed(SeedOf(chosen->day));
    return chosen;
}

std::optional<int> BestOf(const std::string& day) {
    if (engine::Prefs::GetString(kBestDayKey) != day || !engine::Prefs::HasKey(kBestScoreKey)) return std::nullopt;
    return engine::Prefs::GetInt(kBestScoreKey);
}

void KeepScore(const std::string& day, int score) {
    const std::optional<int> best = BestOf(day);
    if (best && *best >= score) return;
    engine::Prefs::SetString(kBestDayKey, day);
    engine::Prefs::SetInt(kBestScoreKey, score);
}

}  // namespace Arcwyn::Daily
