#pragma once
// The command line every asset generator takes:
//   arcwyn-NAME [FLAG...] OUTPUT_FOLDER   writes its files into OUTPUT_FOLDER, made when missing
//   arcwyn-NAME --help                    prints the usage and what it writes, and writes nothing
// Anything else (no folder, a second folder, an unknown option) prints the problem and the usage
// on stderr, writes nothing and exits with 2. tools/regenerate_assets.sh runs them all.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace asset_generator {

struct CommandLine {
    std::string outputFolder;        // empty: exit with exitCode at once
    int exitCode = 0;
    std::vector<std::string> flags;  // the known flags that were given

    bool Has(const std::string& flag) const { return std::find(flags.begin(), flags.end(), flag) != flags.end(); }
};

// `usage` is the whole help text: "usage: NAME OUTPUT_FOLDER", then what lands in the folder
// and which folder of resources/ holds the game's copy.
inline CommandLine ReadCommandLine(int argc, char** argv, const std::string& usage,
                                   const std::vector<std::string>& knownFlags = {}) {
    CommandLine line;
    const auto refuse = [&](const std::string& problem) {
        std::fprintf(stderr, "%s\n%s", problem.c_str(), usage.c_str());
        return CommandLine{"", 2, {}};
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage.c_str(), stdout);
            return {"", 0, {}};
        }
        if (std::find(knownFlags.begin(), knownFlags.end(), arg) != knownFlags.end()) {
            line.flags.push_back(arg);
        } else if (arg.empty() || arg[0] == '-') {
            return refuse("unknown option '" + arg + "'");
        } else if (line.outputFolder.empty()) {
            line.outputFolder = arg;
        } else {
            return refuse("one output folder only");
        }
    }
    if (line.outputFolder.empty()) return refuse("the output folder is missing");
    return line;
}

}  // namespace asset_generator
