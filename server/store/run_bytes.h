#pragma once
// A run's recording as the database keeps it: gzip-compressed, with the SHA-256 of the plain
// bytes. Unpacking is bounded: a small body that unpacks to gigabytes (a "zip bomb") stops at
// the cap.
#include <cstddef>
#include <string>
#include <string_view>

namespace leaderboard {

struct Unpacked {
    enum class Outcome { Ok, TooLarge, Damaged };
    Outcome outcome = Outcome::Damaged;
    std::string bytes;  // when Ok
};

// One gzip member and nothing after it, unpacking to at most `maxBytes`.
Unpacked Gunzip(std::string_view gzip, size_t maxBytes);
std::string Gzip(std::string_view plain);
// Lowercase hexadecimal.
std::string Sha256Hex(std::string_view bytes);

}  // namespace leaderboard
