/*
 * Keeps recorded runs on disk, one file per match, until they are forgotten. A file is one line of
 * JSON followed by the raw recording, so the list of waiting runs can be built from first lines
 * and file sizes without loading recordings. Keep makes room by dropping the oldest runs, then
 * writes; Waiting lists ids oldest first, and Read and Forget take such an id. The match id
 * doubles as the file name, which is why it is checked before a path is built from it.
 */
#include "services/runs/run_outbox.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

namespace Runs {

namespace {

constexpr const char* kSuffix = ".run";

// Microseconds since the epoch, rising with every call: only to tell the oldest run from the newest.
int64_t Now() {
    static int64_t last = 0;
    const int64_t now =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // If the clock stands still or steps back, the last value plus one is used: after 1000, a
    // clock reading of 900 gives 1001. This holds within one process, as last starts at 0 again in
    // the next.
    last = std::max(now, last + 1);
    return last;
}

// The head of a kept run, without reading its recording.
std::string FirstLine(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

bool IsMatchId(const std::string& text) {
    // "mid" and 32 lower-case hex digits make 35 characters. No separator or dot can pass, so the
    // id cannot lead out of the folder when used as a file name.
    if (text.size() != 35 || text.compare(0, 3, "mid") != 0) return false;
    return std::all_of(text.begin() + 3, text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

RunOutbox::RunOutbox(std::string folder) : folder_(folder.empty() ? engine::DataFolder() + "/runs" : std::move(folder)) {}

std::string RunOutbox::PathOf(const std::string& matchId) const { return folder_ + "/" + matchId + kSuffix; }

std::string RunOutbox::Format(const PendingRun& run) {
    const nlohmann::json head = {{"match_id", run.matchId},
                                 {"username", run.username},
                                 {"score", run.score},
                                 {"score_held", run.scoreHeld},
                                 {"kept_at", Now()}};
    // Compact output escapes line breaks inside strings, so the first newline in the file is the
    // one that ends the head, even if the username contains one. Invalid UTF-8 is replaced; the
    // default handler would throw.
    return head.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n" + run.recording;
}

std::optional<PendingRun> RunOutbox::Parse(const std::string& text) {
    const size_t newline = text.find('\n');
    if (newline == std::string::npos) return std::nullopt;
    try {
        const auto head = nlohmann::json::parse(text.substr(0, newline));
        PendingRun run;
        run.matchId = head.at("match_id").get<std::string>();
        run.username = head.at("username").get<std::string>();
        run.score = head.at("score").get<int32_t>();
        // A head without this key still parses and counts as not held, whereas a missing id, name
        // or score rejects the run.
        run.scoreHeld = head.value("score_held", false);
        run.recording = text.substr(newline + 1);
        if (!IsMatchId(run.matchId) || run.recording.empty()) return std::nullopt;
        return run;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

bool RunOutbox::Keep(const PendingRun& run) {
    if (!IsMatchId(run.matchId)) {
        engine::Log("runs: not kept, the match id is not one of the game's: " + run.matchId.substr(0, 40));
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::string text = Format(run);
    // Room is made before the write, with the size of the whole text, head included. If the write
    // then fails, the runs dropped here are already gone.
    MakeRoomFor(run.matchId, text.size());
    std::string error;
    if (!engine::WriteFileAtomically(PathOf(run.matchId), text, &error)) {
        engine::Log("runs: cannot keep the run of " + run.matchId + ": " + error);
        return false;
    }
    return true;
}

// The oldest runs go until the new one fits beside the rest.
void RunOutbox::MakeRoomFor(const std::string& matchId, size_t bytes) {
    std::vector<Kept> kept = WaitingRuns();
    // The write will replace an older file of the same match, so its bytes do not count and it is
    // not dropped as the oldest.
    std::erase_if(kept, [&](const Kept& k) { return k.matchId == matchId; });  // replaced
    size_t total = bytes;
    for (const Kept& k : kept) total += k.bytes;
    // kept.size() - i runs remain and the new one adds 1. If the limit were 3 with 3 waiting, i =
    // 0 gives 4 and drops the oldest, then i = 1 gives 3 and stops, provided the bytes fit as
    // well.
    for (size_t i = 0; i < kept.size() && (total > kMostBytes || kept.size() - i + 1 > kMostRuns); ++i) {
        engine::Log("runs: no room for more waiting runs; the oldest, " + kept[i].matchId + ", goes unsent");
        Forget(kept[i].matchId);
        total -= kept[i].bytes;
    }
}

std::vector<std::string> RunOutbox::Waiting() const {
    std::vector<std::string> ids;
    for (const Kept& k : WaitingRuns()) ids.push_back(k.matchId);
    return ids;
}

std::vector<RunOutbox::Kept> RunOutbox::WaitingRuns() const {
    std::vector<Kept> kept;
    for (const std::string& path : engine::ListFiles(folder_, std::string("*") + kSuffix)) {
        const std::string name = std::filesystem::path(path).filename().string();
        const std::string id = name.substr(0, name.size() - std::char_traits<char>::length(kSuffix));
        // Other files that happen to end in the suffix are neither listed nor counted, and so
        // never dropped to make room.
        if (!IsMatchId(id)) continue;
        int64_t keptAt = 0;
        try {
            // A head that cannot be parsed leaves the time at 0, which sorts the run as the oldest
            // and makes it the first to go.
            keptAt = nlohmann::json::parse(FirstLine(path)).value("kept_at", int64_t{0});
        } catch (const nlohmann::json::exception&) {
        }
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        // A file whose size cannot be found is still listed, counted as 0 bytes.
        kept.push_back({id, keptAt, ec ? 0 : static_cast<size_t>(size)});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.keptAt < b.keptAt; });
    return kept;
}

std::optional<PendingRun> RunOutbox::Read(const std::string& matchId) const {
    if (!IsMatchId(matchId)) return std::nullopt;
    std::string text;
    if (!engine::ReadFile(PathOf(matchId), text)) return std::nullopt;
    auto run = Parse(text);
    // The id in the head must match the file name, so a renamed or copied file is not taken for
    // another match's run. Such a file is removed, as is one that does not parse; one that could
    // not be opened was left in place above.
    if (!run || run->matchId != matchId) {
        engine::Log("runs: the waiting run " + matchId + " cannot be read; it goes");
        engine::RemoveFile(PathOf(matchId));
        return std::nullopt;
    }
    return run;
}

void RunOutbox::Forget(const std::string& matchId) {
    if (!IsMatchId(matchId)) return;
    engine::RemoveFile(PathOf(matchId));
}

}  // namespace Runs
