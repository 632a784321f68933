#pragma once
// What a verifier lets one run spend. Every run is treated as hostile: its recording is parsed
// within bounds (lines, events, fingers, frames), its replay runs in a child process with a
// CPU budget proportional to the run's length, a wall-clock limit, a memory cap, no network
// and a throw-away data folder.
#include <cstdint>

namespace verifier {

struct JudgeLimits {
    // The longest fight judged (a two-hour fight fits): longer ones are "too long".
    double maxRunSeconds = 9000;
    // The slowest replay accepted, in game seconds per CPU second: the CPU budget of a run is
    // kStartCpuSeconds plus its game seconds over this.
    double minSpeed = 20;
    // The recording's size unpacked, as the server's --max-run-bytes.
    uint64_t maxRunBytes = uint64_t{32} << 20;
    // The replay's address space.
    uint64_t memoryBytes = uint64_t{2} << 30;

    // Start-up and parsing, before the replay's own budget begins.
    // The wall clock allows for a loaded machine: this many times the CPU budget, plus the start.
    static constexpr double kWallPerCpu = 2;
#if defined(ARCWYN_VERIFIER_MISBEHAVES) && defined(__SANITIZE_ADDRESS__)
    // The tests' misbehaving replays (replay_child.cpp) are ended sooner; the sanitizers' start
    // takes seconds of its own.
    static constexpr double kStartCpuSeconds = 8;
    static constexpr double kStartWallSeconds = 6;
#elif defined(ARCWYN_VERIFIER_MISBEHAVES)
    static constexpr double kStartCpuSeconds = 2;
    static constexpr double kStartWallSeconds = 3;
#else
    static constexpr double kStartCpuSeconds = 5;
    static constexpr double kStartWallSeconds = 10;
#endif

    uint64_t MaxFrames() const { return static_cast<uint64_t>(maxRunSeconds * 60.0); }
    double CpuSeconds(uint64_t frames) const { return kStartCpuSeconds + static_cast<double>(frames) / 60.0 / minSpeed; }
    double WallSeconds(uint64_t frames) const { return kStartWallSeconds + kWallPerCpu * CpuSeconds(frames); }
};

}  // namespace verifier
