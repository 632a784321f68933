// The committed sprites, gesture templates, sounds and app icons are exactly what the generators make: the test
// regenerates everything into a temporary folder with tools/regenerate_assets.sh and compares
// it with resources/ file by file, byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// The folders of resources/ that the generators fill.
const char* const kGeneratedFolders[] = {"sprites", "xmls", "sounds", "app_icons"};

std::set<std::string> FilesUnder(const fs::path& root) {
    std::set<std::string> files;
    for (const char* folder : kGeneratedFolders) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).string());
    }
    return files;
}

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RegeneratedAssets, AreByteForByteTheCommittedOnes) {
    const fs::path source = ARCWYN_SOURCE_DIR;
    const fs::path out = testing_support::MakeTempDir("assets");
    const std::string command = "ARCWYN_GENERATORS='" ARCWYN_BINARY_DIR "' bash '" + (source / "tools/regenerate_assets.sh").string() +
                                "' '" + out.string() + "' > '" + (out / "regenerate.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << Bytes(out / "regenerate.log");

    const std::set<std::string> made = FilesUnder(out);
    const std::set<std::string> committed = FilesUnder(source / "resources");
    EXPECT_GT(made.size(), 450u);
    std::string differences;
    for (const std::string& file : made) {
        if (!committed.count(file))
            differences += file + ": made, not in resources/\n";
        else if (Bytes(out / file) != Bytes(source / "resources" / file))
            differences += file + ": differs from resources/ (run tools/regenerate_assets.sh and commit)\n";
    }
    for (const std::string& file : committed)
        if (!made.count(file)) differences += file + ": in resources/, no generator makes it\n";
    EXPECT_EQ(differences, "");
    fs::remove_all(out);
}

}  // namespace
