#include "engine/core/random.h"
#include "engine/core/process_state.h"

#include <chrono>
#include <random>

namespace engine {

namespace {

uint64_t SplitMix64(uint64_t x) {
    uint64_t z = x + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Each stream of a seeded run: the k-th value of stream `salt` for the run's seed.
enum Salt : uint64_t { kShared = 0x5348415245444745ULL, kFresh = 0x4652455348534545ULL,
                       kGuid = 0x4755494447554944ULL, kHelper = 0x48454c5045525321ULL };
// The seed and salt are mixed before k is added, so the streams start far apart; SplitMix64 is
// invertible, so different k in one stream give different values.
uint64_t StreamValue(uint64_t seed, Salt salt, uint64_t k) { return SplitMix64(SplitMix64(seed ^ salt) + k); }

uint64_t Entropy() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

struct Generators {
    // Must stay declared before shared, whose initialiser reads it.
    uint64_t runSeed = Entropy();
    bool seeded = false;
    Rng shared{StreamValue(runSeed, kShared, 0)};
    uint64_t freshDrawn = 0, guidsDrawn = 0, helpersDrawn = 0;
    std::deque<uint64_t> replaySeeds;
    std::function<void(uint64_t)> clockSeedListener;
};

Generators& G() {
    static Generators g;
    return g;
}

// A fresh process: not seeded, the shared generator from the system's entropy, nothing queued
// or listened to.
const ProcessReset kResetRandom{"random", [] { G() = Generators{}; }};

}  // namespace

// The increment must be odd for the state to run through its full 2^64 period, hence the low bit
// set.
Rng::Rng(uint64_t seed, uint64_t stream) : state_(0), inc_((stream << 1) | 1) {
    (*this)();
    state_ += seed;
    (*this)();
}

Rng::result_type Rng::operator()() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto shifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rot = static_cast<uint32_t>(old >> 59);
    // The top five bits of the old state choose the rotation; the mask turns a shift by 32,
    // undefined when rot is 0, into a shift by 0.
    return (shifted >> rot) | (shifted << ((32 - rot) & 31));
}

int Rng::Range(int min, int maxExclusive) {
    // An empty range returns without a draw, so it does not move the sequence.
    if (maxExclusive <= min) return min;
    // Lemire's multiply-and-reject: unbiased, and the same numbers on every platform.
    const auto range = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    uint64_t m = static_cast<uint64_t>((*this)()) * range;
    if (static_cast<uint32_t>(m) < range) {
        // This is 2^32 mod range: for range 6 it is 4, so low words 0 to 3 are redrawn. The
        // division is needed only when the low word is below range.
        const uint32_t threshold = (0u - range) % range;
        while (static_cast<uint32_t>(m) < threshold) m = static_cast<uint64_t>((*this)()) * range;
    }
    // The high word lies in [0, range): for [10, 16) a draw of 0x90000000 gives 3, hence 13.
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

float Rng::Range(float min, float max) {
    if (max <= min) return min;
    const float unit = static_cast<float>((*this)() >> 8) / 16777215.0f;  // 24 bits, both ends included
    return min + (max - min) * unit;
}

namespace Random {

void Seed(uint64_t seed) {
    Generators& g = G();
    g.runSeed = seed;
    g.seeded = true;
    g.shared = Rng(StreamValue(seed, kShared, 0));
    g.freshDrawn = g.guidsDrawn = g.helpersDrawn = 0;
    // Queued replay seeds are dropped here, so they must be queued after seeding.
    g.replaySeeds.clear();
}

bool seeded() { return G().seeded; }
uint64_t runSeed() { return G().runSeed; }

int Range(int min, int maxExclusive) { return G().shared.Range(min, maxExclusive); }
float Range(float min, float max) { return G().shared.Range(min, max); }
float Value() { return Range(0.0f, 1.0f); }
Rng& Shared() { return G().shared; }

// Queued replay seeds are used up first, even in a seeded run. Each path advances freshDrawn, but
// only the seeded one returns before the listener is called, so replayed seeds are heard as well.
uint64_t FreshSeed() {
    Generators& g = G();
    uint64_t seed;
    if (!g.replaySeeds.empty()) {
        seed = g.replaySeeds.front();
        g.replaySeeds.pop_front();
    } else if (g.seeded) {
        return StreamValue(g.runSeed, kFresh, g.freshDrawn++);
    } else {
        // Two generators made within one clock tick still differ.
        const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        seed = static_cast<uint64_t>(ticks) + g.freshDrawn;
    }
    ++g.freshDrawn;
    if (g.clockSeedListener) g.clockSeedListener(seed);
    return seed;
}

void SetClockSeedListener(std::function<void(uint64_t)> listener) { G().clockSeedListener = std::move(listener); }

struct Context {
    uint64_t runSeed;
    bool seeded;
    Rng shared;
    uint64_t freshDrawn, guidsDrawn, helpersDrawn;
    std::deque<uint64_t> replaySeeds;
};

std::shared_ptr<const Context> SaveContext() {
    const Generators& g = G();
    return std::make_shared<const Context>(
        Context{g.runSeed, g.seeded, g.shared, g.freshDrawn, g.guidsDrawn, g.helpersDrawn, g.replaySeeds});
}

void RestoreContext(const std::shared_ptr<const Context>& context) {
    if (!context) return;
    Generators& g = G();
    g.runSeed = context->runSeed;
    g.seeded = context->seeded;
    g.shared = context->shared;
    g.freshDrawn = context->freshDrawn;
    g.guidsDrawn = context->guidsDrawn;
    g.helpersDrawn = context->helpersDrawn;
    g.replaySeeds = context->replaySeeds;
}
void QueueReplaySeeds(std::deque<uint64_t> seeds) { G().replaySeeds = std::move(seeds); }

uint64_t HelperSeed() {
    Generators& g = G();
    return g.seeded ? StreamValue(g.runSeed, kHelper, g.helpersDrawn++) : Entropy();
}

// helpersDrawn is left out, so using a helper does not make two saved states differ.
State Save() {
    const Generators& g = G();
    return {g.shared.state(), g.shared.increment(), g.freshDrawn, g.guidsDrawn};
}

void Restore(const State& s) {
    Generators& g = G();
    g.shared.Restore(s.sharedState, s.sharedIncrement);
    g.freshDrawn = s.freshDrawn;
    g.guidsDrawn = s.guidsDrawn;
}

}  // namespace Random

Rng ClockSeededGenerator() { return Rng(Random::FreshSeed()); }

std::string NewGuidHex() {
    Generators& g = G();
    // From the run's seed with and without --seed (a run without one took its seed from the
    // system's entropy, and its recording keeps it), so that a replay makes the same GUIDs: a
    // survival run's match id is one, and the verifier holds the replay's to the stored score's.
    const uint64_t k = g.guidsDrawn;
    g.guidsDrawn += 2;
    const uint64_t a = StreamValue(g.runSeed, kGuid, k);
    const uint64_t b = StreamValue(g.runSeed, kGuid, k + 1);
    static const char* digits = "0123456789abcdef";
    std::string out(32, '0');
    for (int i = 0; i < 16; ++i) {
        out[static_cast<size_t>(i)] = digits[(a >> (60 - 4 * i)) & 0xF];
        out[static_cast<size_t>(16 + i)] = digits[(b >> (60 - 4 * i)) & 0xF];
    }
    return out;
}

// No time-zone offset is added; the Unix epoch itself would give 116444736000000000.
int64_t LocalFileTime() {
    // 11644473600 s lie between 1601-01-01 and the Unix epoch.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return ticks + 11644473600LL * 10000000LL;
}

}  // namespace engine
