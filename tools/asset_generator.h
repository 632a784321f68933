#pragma once
// The command line every asset generator takes:
//   arcwyn-NAME OUTPUT_FOLDER   writes its files into OUTPUT_FOLDER, made when missing
//   arcwyn-NAME --help          prints the usage and what it writes, and writes nothing
// Anything else (no folder, more arguments, another option) prints the usage on stderr, writes
// nothing and exits with 2. tools/regenerate_assets.sh runs them all into resources/.
#include <cstdio>
#include <string>

namespace asset_generator {

struct CommandLine {
    std::string outputFolder;  // empty: exit with exitCode at once
    int exitCode = 0;
};

// `writes` says what lands in the folder and which folder of resources/ holds the game's copy.
inline CommandLine ReadCommandLine(int argc, char** argv, const char* name, const char* writes) {
    const std::string usage = std::string("usage: ") + name + " OUTPUT_FOLDER\n" + writes + "\n";
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 2 && (first == "--help" || first == "-h")) {
        std::fputs(usage.c_str(), stdout);
        return {"", 0};
    }
    if (argc != 2 || first.empty() || first[0] == '-') {
        std::fputs(usage.c_str(), stderr);
        return {"", 2};
    }
    return {first, 0};
}

}  // namespace asset_generator
