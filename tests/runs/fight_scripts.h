#pragma once
// Scripted players for the real game (the --input format), and what a run leaves behind.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace runs_testing {

// The seed under which FightToTheFall's player falls before its name is typed.
inline constexpr int kFallSeed = 3;
// The frame of the Send press of FightToTheFall.
inline constexpr int kSendFrame = 4800;

// A survival fight at 1280×720 played through the real input path: six V's drawn and cast,
// then nothing until the enemies win; on the game-over panel the name `name` is typed and the
// score sent at kSendFrame. (Under kFallSeed the player falls at about 70 s with a score of 1.)
std::string FightToTheFall(const std::string& name = "Ann");

// Writes `text` to a new file in `dir`; its path.
std::string WriteScript(const std::string& dir, const std::string& name, const std::string& text);

// The runs waiting in a data folder's outbox: its files' heads (match id, name, score...) with
// the recording under "recording".
std::vector<nlohmann::json> KeptRuns(const std::string& dataDir);

// The leaderboard server's base address of a server origin.
inline std::string BaseOf(const std::string& origin) { return origin + "/wp-json/leaderboard/v1/"; }

}  // namespace runs_testing
