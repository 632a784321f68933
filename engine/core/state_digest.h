#pragma once
// The world's state digest as it is built (engine/replay/world_digest.h): FNV-1a, 64 bits, over
// the exact bits of every value in the order they are given, so that the same state gives the
// same digest on every platform. A component adds what its object's name, tag, layer, active
// flag and transform do not already say and what decides how the game goes on (a health, a
// cooldown's time left, a score, a generator of its own) in Component::DigestState.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/random.h"

namespace engine {

class StateDigest {
public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ULL;
    }
    template <class T>
    void Value(const T& v) {
        static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>,
                      "a digest takes values, never addresses, which differ from run to run");
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        Bytes(raw, sizeof(T));
    }
    template <class T>
    void Values(const std::vector<T>& values) {
        Value(static_cast<uint64_t>(values.size()));
        for (const T& v : values) Value(v);
    }
    void Text(std::string_view s) {
        Value(static_cast<uint64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    // Where a generator stands (its state and stream): the draws it will give.
    void Generator(const Rng& rng) {
        Value(rng.state());
        Value(rng.increment());
    }
    uint64_t hash() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace engine
