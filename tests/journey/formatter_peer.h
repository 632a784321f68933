#pragma once
// The BinaryFormatter peer (peer/player_file_peer.cs, run by Mono): "read FILE" answers
// "currentLevel=N money=N levels=L:S,...", "write FILE LEVEL MONEY L:S ..." writes a record.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace journey_testing {

#if defined(ARCWYN_MONO) && defined(ARCWYN_FORMATTER_PEER)
// The peer's answer (its first line), or "exit N: ..." when it failed.
inline std::string Peer(const std::string& arguments) {
    const std::string command = std::string(ARCWYN_MONO) + " " + ARCWYN_FORMATTER_PEER + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "cannot start " + command;
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    const int status = ::pclose(pipe);
    if (const auto end = out.find('\n'); end != std::string::npos && status == 0) out.resize(end);
    return status == 0 ? out : "exit " + std::to_string(status) + ": " + out;
}
#else
inline std::string Peer(const std::string&) {
    ADD_FAILURE() << "the BinaryFormatter peer was not built: mono and mcs are missing (bash tools/setup.sh installs them)";
    return "";
}
#endif

}  // namespace journey_testing
