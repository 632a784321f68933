#pragma once
// The arcwyn command line.
#include <cstdint>
#include <optional>
#include <string>

struct CommandLine {
    bool headless = false;
    std::string scene;   // empty: the default scene
    double seconds = 0;  // 0: until the window closes (headless: required)
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string screenshot;  // PNG of the last frame
    std::string inputFile;   // scripted input, or a recording to play again
    std::string recordFile;  // where to record the run
    bool autoplay = false;   // a bot plays the fight scenes
    int width = 1280;        // of the window or the headless frame, in pixels
    int height = 720;
    double fastForward = 0;  // seconds of game time played at once, unseen, before the first frame
    std::optional<float> renderScale;  // the browser's share of the picture's pixels; nothing: auto
    bool help = false;
};

// Parses argv; on a bad flag returns nothing and sets `error`.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error);
const char* UsageText();
