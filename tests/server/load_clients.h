#pragma once
// Clients that add scores as fast as they are answered, for the tests that kill a server in
// the middle of that load and then look for every acknowledged score.
#include <functional>
#include <string>
#include <vector>

namespace server_testing {

struct LoadOutcome {
    std::vector<std::string> acknowledged;  // match ids answered "Score saved"
    int sent = 0;
};

// `threads` clients each send up to `perThread` adds (a fresh match id each) to `origin`.
// Once `acknowledgedBeforeCrash` adds are acknowledged, `crash` runs once, while they go on.
LoadOutcome AddUnderLoad(const std::string& origin, int threads, int perThread, size_t acknowledgedBeforeCrash,
                         const std::function<void()>& crash);

// Match ids of the board `origin` serves (set --board-size high enough).
std::vector<std::string> BoardMatchIds(const std::string& origin);

}  // namespace server_testing
