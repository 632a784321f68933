/*
 * Turns a scripted fight into input text, hands it or a recording to the game or the verifier as
 * separate programs, and gives back what they report. Both programs take recordings as paths, so
 * ReplayAlone and VerifierCheck write the text out through WriteScript first. A test usually plays
 * FightToTheFall, reads the finished run with KeptRuns, then replays or judges its recording.
 */
#include "tests/runs/fight_scripts.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/data_folder.h"
#include "engine/replay/run_files.h"
#include "engine/replay/run_script.h"
#include "tests/support/test_support.h"
#include "services/runs/run_outbox.h"

namespace runs_testing {

std::string FightToTheFall(const std::string& name) {
    std::ostringstream s;
    s << "# six V's cast, the fall, a name and Send\n";
    // The V's begin at frames 60, 240 and so on to 960. Each is drawn and cast within 27 frames,
    // so the last cast ends at frame 987.
    for (int k = 0, f = 60; k < 6; ++k, f += 180) {
        s << "frame " << f << " touch begin 0 560 520\n";
        // Script y grows upwards: this stroke goes down from 520 to 320, and the next climbs back
        // to 520 at x 760, where the finger lifts.
        for (int i = 1; i <= 10; ++i) s << "frame " << f + i << " touch move 0 " << 560 + 10 * i << " " << 520 - 20 * i << "\n";
        for (int i = 1; i <= 10; ++i) s << "frame " << f + 10 + i << " touch move 0 " << 660 + 10 * i << " " << 320 + 20 * i << "\n";
        s << "frame " << f + 21 << " touch end 0 760 520\n";
        // CAST, at the right of the HUD.
        s << "frame " << f + 25 << " touch begin 1 1190 425\nframe " << f + 27 << " touch end 1 1190 425\n";
    }
    // The game-over panel's name field, then Send score beside it.
    s << "frame " << kSendFrame - 30 << " touch begin 0 470 398\nframe " << kSendFrame - 28 << " touch end 0 470 398\n";
    s << "frame " << kSendFrame - 20 << " text \"" << name << "\"\n";
    // The finger lifts on kSendFrame itself, so the press begins at 4798 and the recorded run ends
    // at frame 4800.
    s << "frame " << kSendFrame - 2 << " touch begin 0 910 398\nframe " << kSendFrame << " touch end 0 910 398\n";
    return s.str();
}

std::string WriteScript(const std::string& dir, const std::string& name, const std::string& text) {
    const std::string path = dir + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // program opens it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

nlohmann::json ReplayAlone(const std::string& recording, const std::string& folder) {
    engine::RunScript script;
    std::string error;
    if (!engine::ParseRunScript(recording, script, error)) return {{"error", error}};
    std::filesystem::create_directories(folder);
    const std::string here = engine::DataFolder();
    const bool laidOut = engine::LayOutRunFiles(script, folder, error);
    // Put back before the result is checked, so a failed layout also leaves the process with its
    // earlier data folder.
    engine::SetDataFolder(here);
    if (!laidOut) return {{"error", error}};
    const std::string path = WriteScript(folder, "run.txt", recording);
    return testing_support::RunGame(testing_support::GameProgram(), "--headless --input " + path + " --data-dir " + folder).exitLine;
}

namespace {
std::string Verifier() { return std::string(ARCWYN_BINARY_DIR) + "/verifier/arcwyn-verifier"; }
// The fights here are long (80 s): judged on a slow build too (the sanitizers' replays run at
// some ten game seconds per CPU second), the verdict as strict in everything else.
const std::string kSlowBuildsToo = " --min-speed 2";
}  // namespace

nlohmann::json VerifierCheck(const std::string& recording, const nlohmann::json& entry, const std::string& dir) {
    const std::string name = entry.value("username", "");
    const nlohmann::json& score = entry.contains("score") ? entry["score"] : nlohmann::json("0");
    // A string score is taken without its JSON quotes; a number is dumped, so "1" and 1 both give
    // 1.
    const std::string scoreText = score.is_string() ? score.get<std::string>() : score.dump();
    return testing_support::RunGame(Verifier(), "--check " + WriteScript(dir, "checked.txt", recording) + " --match-id " +
                                                    entry.value("match_id", "") + " --username '" + name + "' --score " +
                                                    scoreText + kSlowBuildsToo)
        .exitLine;
}

int VerifyWaitingRuns(const std::string& sqliteFile) {
    return testing_support::RunGame(Verifier(), "--db sqlite:" + sqliteFile + " --once --quiet" + kSlowBuildsToo).exitCode;
}

std::vector<nlohmann::json> KeptRuns(const std::string& dataDir) {
    std::vector<nlohmann::json> runs;
    const Runs::RunOutbox outbox(dataDir + "/runs");
    for (const std::string& id : outbox.Waiting()) {
        const auto run = outbox.Read(id);
        // An entry that cannot be read is skipped, so the result can be shorter than the waiting
        // list.
        if (!run) continue;
        runs.push_back({{"match_id", run->matchId},
                        {"username", run->username},
                        {"score", run->score},
                        {"score_held", run->scoreHeld},
                        {"recording", run->recording}});
    }
    return runs;
}

}  // namespace runs_testing
