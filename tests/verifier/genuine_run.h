#pragma once
// Genuine runs for the verifier's tests: a survival fight played by the bot through the real
// input path until the player falls (the bot stops casting at a level, so the enemies win),
// then a name typed into the game-over panel and Send tapped, recorded as the game records a
// fight, with the network off. What the game would have sent comes back with the recording.
#include <cstdint>
#include <string>

namespace verifier_testing {

struct GenuineRun {
    std::string recording;  // the --input text, from the scene's start to the Send
    std::string matchId, username, score;  // the add the game-over panel made
    uint64_t frames = 0;
};

// `holdFromLevel`: the level from which the bot casts nothing more (a longer fight from a
// higher one). Fails the calling test when the fight does not end in a sent score.
GenuineRun PlayGenuineRun(uint64_t seed, const std::string& name, int holdFromLevel = 2);
// The daily challenge of `day`, started from the menu's Daily control (the run's own seed
// before it is `seed`); the recording from the fight's load on, as the game sends a fight.
GenuineRun PlayGenuineDailyRun(const std::string& day, uint64_t seed, const std::string& name, int holdFromLevel = 2);

}  // namespace verifier_testing
