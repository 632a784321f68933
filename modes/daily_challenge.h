#pragma once
// The daily challenge: one survival run a day that is the same for every player. The UTC date
// gives it: the fight is seeded from the date (SeedOf), so every player meets the same enemies
// in the same order with the same weaknesses, gifts and talent offers; each run still has a
// match id of its own. The player's best score of the day is kept in the preferences.
//
// The date is read once, when the challenge starts (engine::WallClock: a recording keeps it),
// and handed to the fight across the scene load as carried state ("daily", with the run's own
// "daily_id"), so a recording of the fight from its load line plays that day's challenge on any
// day. The fight's scene takes the choice as it is built and seeds every draw from the date.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Arcwyn::Daily {

inline constexpr const char* kScene = "survival";
// The preference keys of the best of the day: its date and the score.
inline constexpr const char* kBestDayKey = "daily_best_day";
inline constexpr const char* kBestScoreKey = "daily_best_score";

// The seed of the challenge of `date` ("YYYY-MM-DD"): FNV-1a over "arcwyn daily " and the date.
uint64_t SeedOf(std::string_view date);
// The UTC date today, and the day before a date.
std::string Today();
std::string DayBefore(const std::string& date);

// Starts today's challenge: reads the date, chooses it and loads the survival fight.
void Play();

// The challenge a fight being built was chosen for: its date and the run's own identifier.
struct Chosen {
    std::string day;
    std::string runId;  // 32 hexadecimal digits, drawn before the fight is seeded
};
// Taken by the survival scene as it is built (the choice is used up): on a daily run it seeds
// every draw from the day (engine::Random::Seed(SeedOf(day))). Nothing for an ordinary run.
std::optional<Chosen> TakeChosenAndSeed();

// The player's best score in the challenge of `day`, when they have played it.
std::optional<int> BestOf(const std::string& day);
// Keeps `score` as the best of `day` when it is better, or when the best kept is another day's.
void KeepScore(const std::string& day, int score);

}  // namespace Arcwyn::Daily
