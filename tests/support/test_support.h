#pragma once
// Small helpers for engine tests: a world with a fresh temporary data folder, stepped in
// fixed frames.
#include <string>

#include "engine/core/world.h"

namespace testing_support {

std::string MakeTempDir(const std::string& tag);

class TestWorld : public engine::World {
public:
    TestWorld();
    // Steps frames of `frameSeconds` until `seconds` of unscaled time have passed.
    void Run(float seconds, float frameSeconds = 1.0f / 60.0f);
    void Frames(int n, float frameSeconds = 1.0f / 60.0f);
    std::string dataDir;
};

}  // namespace testing_support
