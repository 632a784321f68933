#pragma once
// What the recognizer answers: the best template's name and a score between 0 and 1.
#include <string>

namespace Arcwyn::Gestures {

inline constexpr const char* kNoMatch = "No match";

struct Classification {
    std::string name = kNoMatch;
    float score = 0;
};

}  // namespace Arcwyn::Gestures
