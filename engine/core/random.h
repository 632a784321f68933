#pragma once
// Pseudo-random numbers: the engine's shared generator (seedable for reproducible runs) and
// fresh clock-seeded generators where the game asks for one.
#include <cstdint>
#include <random>
#include <string>

namespace engine {

namespace Random {
void Seed(uint64_t seed);
// Uniform integer in [min, maxExclusive); min when the range is empty.
int Range(int min, int maxExclusive);
// Uniform float in [min, max].
float Range(float min, float max);
float Value();  // [0, 1]
std::mt19937& Shared();
}  // namespace Random

// A generator seeded from the system clock.
std::mt19937 ClockSeededGenerator();

// A new random 128-bit identifier as 32 lowercase hexadecimal digits.
std::string NewGuidHex();

// The local clock as a Windows file time: 100 ns intervals since 1601-01-01 UTC.
int64_t LocalFileTime();

}  // namespace engine
