#include "app/command_line.h"

#include <cstdlib>
#include <cstring>

const char* UsageText() {
    return "usage: arcwyn [--headless] [--scene NAME] [--seconds S] [--seed N] [--data-dir DIR]\n";
}

static bool ParseDouble(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end && *end == '\0' && end != s;
}

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(flag) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--scene") {
            const char* v = value("--scene");
            if (!v) return std::nullopt;
            cl.scene = v;
        } else if (arg == "--seconds") {
            const char* v = value("--seconds");
            if (!v) return std::nullopt;
            if (!ParseDouble(v, cl.seconds) || cl.seconds < 0) {
                error = "--seconds needs a number of seconds, not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            const char* v = value("--seed");
            if (!v) return std::nullopt;
            char* end = nullptr;
            const unsigned long long s = std::strtoull(v, &end, 10);
            if (!end || *end || end == v) {
                error = "--seed needs a whole number, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            cl.seed = s;
        } else if (arg == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return std::nullopt;
            cl.dataDir = v;
        } else {
            error = "unknown flag '" + arg + "'";
            return std::nullopt;
        }
    }
    return cl;
}
