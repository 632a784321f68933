#pragma once
// Pseudo-random numbers. The engine's shared generator serves enemy choice, hit chances and
// the like; fresh generators serve what wants a generator of its own (an enemy's weakness).
//
// A run is either seeded (Random::Seed, the --seed flag) or not. In a seeded run every draw
// derives from the run's seed: the shared generator, and the seeds of fresh generators, GUIDs
// and helper generators, each taken in call order from a stream of its own. In a run without
// a seed the shared generator starts from the system's entropy and fresh generators from the
// clock; the clock seeds they took can be heard (a recording keeps them) and handed back to a
// later run (a replay uses them in the same order). GUIDs always derive from the run's seed
// (the entropy it took, when it has none of its own), so a replay makes them again.
//
// The generator and its distributions are the engine's own, so a seed gives the same numbers
// with any compiler and standard library.
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace engine {

// PCG32 (permuted congruential generator, XSH RR): 64 bits of state, 32-bit outputs.
class Rng {
public:
    using result_type = uint32_t;
    Rng() : Rng(0) {}
    explicit Rng(uint64_t seed, uint64_t stream = 0x14057b7ef767814fULL);
    result_type operator()();
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }

    // Uniform integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Uniform float in [min, max].
    float Range(float min, float max);

    uint64_t state() const { return state_; }
    uint64_t increment() const { return inc_; }
    void Restore(uint64_t state, uint64_t increment) { state_ = state, inc_ = increment; }
    bool operator==(const Rng&) const = default;

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};

namespace Random {
// Makes the run seeded: the shared generator and every stream start again from `seed`.
void Seed(uint64_t seed);
bool seeded();
// The run's seed: the one given, or, without one, the entropy the shared generator took.
uint64_t runSeed();

// Draws of the shared generator.
int Range(int min, int maxExclusive);
float Range(float min, float max);
float Value();  // [0, 1]
Rng& Shared();

// The seed for a fresh generator: from the seeded run's stream, else a queued replay seed,
// else the clock (which the listener hears).
uint64_t FreshSeed();
void SetClockSeedListener(std::function<void(uint64_t seed)> listener);
void QueueReplaySeeds(std::deque<uint64_t> seeds);
// Seeds for helpers that play the game (the autoplay bot). A stream of their own, so that a
// helper never moves the game's draws: a run with the helper and its replay without it draw
// alike.
uint64_t HelperSeed();

// Everything a replay needs to go on drawing as a run did from some moment on (after seeding
// with the run's seed).
struct State {
    uint64_t sharedState = 0, sharedIncrement = 0;
    uint64_t freshDrawn = 0, guidsDrawn = 0;
    bool operator==(const State&) const = default;
};
State Save();
void Restore(const State& state);

// All of the generators at once, the run's seed and queued replay seeds too: what a viewer
// puts back after it has played a recorded run in the same process.
struct Context;
std::shared_ptr<const Context> SaveContext();
void RestoreContext(const std::shared_ptr<const Context>& context);
}  // namespace Random

// A generator seeded from the system clock (in a seeded run: from the run's seed).
Rng ClockSeededGenerator();

// A new random 128-bit identifier as 32 lowercase hexadecimal digits.
std::string NewGuidHex();

// The local clock as a Windows file time: 100 ns intervals since 1601-01-01 UTC.
int64_t LocalFileTime();

}  // namespace engine
