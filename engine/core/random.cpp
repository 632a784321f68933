#include "engine/core/random.h"

#include <chrono>

namespace engine {

namespace {
std::mt19937 g_shared{std::random_device{}()};
}

namespace Random {
void Seed(uint64_t seed) { g_shared.seed(static_cast<std::mt19937::result_type>(seed)); }

int Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(g_shared);
}

float Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(g_shared);
}

float Value() { return Range(0.0f, 1.0f); }

std::mt19937& Shared() { return g_shared; }
}  // namespace Random

std::mt19937 ClockSeededGenerator() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seq{static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32),
                      static_cast<uint32_t>(std::random_device{}())};
    return std::mt19937(seq);
}

std::string NewGuidHex() {
    static std::random_device device;
    static std::mt19937_64 gen{(static_cast<uint64_t>(device()) << 32) ^ device() ^
                               static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    static const char* digits = "0123456789abcdef";
    std::string out(32, '0');
    uint64_t a = gen(), b = gen();
    for (int i = 0; i < 16; ++i) {
        out[static_cast<size_t>(i)] = digits[(a >> (60 - 4 * i)) & 0xF];
        out[static_cast<size_t>(16 + i)] = digits[(b >> (60 - 4 * i)) & 0xF];
    }
    return out;
}

int64_t LocalFileTime() {
    // 11644473600 s lie between 1601-01-01 and the Unix epoch.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return ticks + 11644473600LL * 10000000LL;
}

}  // namespace engine
