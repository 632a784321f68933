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

// Plays `recording` again as the verifier does: alone, headless, in a data folder of its own
// (`folder`) holding only the files the recording carries. The game's exit line.
nlohmann::json ReplayAlone(const std::string& recording, const std::string& folder);

// The real arcwyn-verifier: `--check` of a recording (its verdict line: "run", "state", ...), and
// the runs waiting in a server's SQLite database judged once (its exit code).
// `entry`: the board's entry the run is for (match id, name, score).
nlohmann::json VerifierCheck(const std::string& recording, const nlohmann::json& entry, const std::string& dir);
int VerifyWaitingRuns(const std::string& sqliteFile);

// The leaderboard server's base address of a server origin.
inline std::string BaseOf(const std::string& origin) { return origin + "/wp-json/leaderboard/v1/"; }

}  // namespace runs_testing
