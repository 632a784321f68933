// Writes the starting corpora of the two fuzz runs: valid files (the shipped gesture templates,
// player records as the game writes them) and the crafted ones that once hurt a reader.
//   fuzz_seeds <resources folder> <player corpus folder> <gesture corpus folder> <large-input folder>
// The large inputs (longer than the fuzzers' input cap) are meant to be run once each.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gesture/gesture_file.h"
#include "services/player_data/player_data_file.h"
#include "tests/formats/nrbf_bytes.h"
#include "tests/player_data/player_file_bytes.h"

namespace fs = std::filesystem;
using nrbf_bytes::Bytes;

namespace {

// Binary mode keeps line ends byte for byte where a platform would translate them; an existing
// file is replaced.
void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void PlayerSeeds(const fs::path& dir) {
    PlayerData fresh;
    const PlayerData two = player_file_bytes::TwoLevels();
    PlayerData many;
    // The arrow needs a default record to hold a list already. Second values cycle through 0 to 3:
    // entry 5 is (5, 1).
    for (int i = 0; i < 1000; ++i) many.levels->emplace_back(i, i % 4);
    PlayerData none;
    none.levels = std::nullopt;
    Write(dir / "fresh.dat", PlayerDataFile::Encode(fresh));
    Write(dir / "two-levels.dat", PlayerDataFile::Encode(two));
    Write(dir / "two-levels-newline.dat", PlayerDataFile::Encode(two) + "\n");
    Write(dir / "thousand-levels.dat", PlayerDataFile::Encode(many));
    Write(dir / "no-list.dat", PlayerDataFile::Encode(none));
    Write(dir / "untyped-classes.dat", player_file_bytes::TwoLevelsWithoutMemberTypes());
    Write(dir / "copied-layout.dat", nrbf_bytes::CopiedLayoutStream(164 * 1024));
    Write(dir / "long-class-references.dat", nrbf_bytes::ReferencesToALongClassStream(164 * 1024));
    // A tiny stream in which 0x7FFFFFFF, or 2147483647, stands twice: a reader reserving memory by
    // such a count would ask for billions of entries.
    Write(dir / "billions-of-nulls.dat", Bytes().Header(1).U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End().str());
}

void GestureSeeds(const fs::path& resources, const fs::path& dir, const fs::path& large) {
    // Without overwrite_existing, a second run into the same folder would throw on the first file
    // already there.
    for (const auto& entry : fs::directory_iterator(resources / "xmls")) fs::copy_file(entry.path(), dir / entry.path().filename(), fs::copy_options::overwrite_existing);
    using Arcwyn::Gestures::FormatGestureFile;
    using Arcwyn::Gestures::Point;
    // The third value is the stroke number: four points in stroke 0, the closing one in stroke 1,
    // then a jump to 3 that leaves 2 unused.
    const std::vector<Point> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}, {0, 0, 1}, {0.5f, 1e-6f, 3}};
    Write(dir / "names-with-controls.xml", FormatGestureFile(square, "a\tb\r\nc & \"d\" <e>"));
    // The reader cuts a name at "~" and makes "_" a blank, so this name does not come back as
    // written.
    Write(dir / "name-with-tilde.xml", FormatGestureFile(square, "Fire_Ball~x~2"));
    // XML turns a literal tab or line end in an attribute into a blank, but keeps one given as a
    // character reference.
    Write(dir / "name-with-character-references.xml",
          "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n<Gesture Name = \"tab&#9;cr&#13;lf&#10;end\">\n"
          "\t<Stroke>\n\t\t<Point X = \"1\" Y = \"2\" T = \"0\" Pressure = \"0\" />\n\t</Stroke>\n</Gesture>\n");
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"";
        // Each level names the one below ten times, the first naming plain lol. Expanded in full,
        // lol9 is 10^9 copies of three letters: 3 GB from under a kilobyte.
        for (int k = 0; k < 10; ++k) laughs += i == 1 ? "&lol;" : "&lol" + std::to_string(i - 1) + ";";
        laughs += "\">\n";
    }
    laughs += "]>\n<Gesture Name = \"&lol9;\"><Stroke><Point X = \"1\" Y = \"2\" /></Stroke></Gesture>\n";
    Write(dir / "billion-laughs.xml", laughs);
    std::string deep = "<Gesture Name = \"deep\">";
    for (int i = 0; i < 20000; ++i) deep += "<Stroke>";
    deep += "<Point X = \"1\" Y = \"1\" />";
    for (int i = 0; i < 20000; ++i) deep += "</Stroke>";
    Write(dir / "deep-nesting.xml", deep + "</Gesture>\n");
    static const char kUtf16[] = "\xFF\xFE<\0G\0e\0s\0t\0u\0r\0e\0 \0N\0a\0m\0e\0=\0\"\0x\0\"\0/\0>\0";
    // The length is passed because the text is full of zero bytes; the minus 1 drops the literal's
    // own terminator and keeps the zero that belongs to the last character.
    Write(dir / "utf16.xml", std::string(kUtf16, sizeof kUtf16 - 1));

    // Run once each: a million-deep nesting and a 50 MB file of points.
    std::string million = "<Gesture Name = \"deeper\">";
    // None of these is closed, so the input ends a million levels down.
    for (int i = 0; i < 1000000; ++i) million += "<a>";
    Write(large / "million-deep.xml", million);
    std::string big = "<Gesture Name = \"big\"><Stroke>";
    while (big.size() < 50u * 1000 * 1000) big += "<Point X = \"12.5\" Y = \"-3.25\" T = \"0\" Pressure = \"0\" />\n";
    Write(large / "fifty-megabytes.xml", big + "</Stroke></Gesture>\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s RESOURCES PLAYER_CORPUS GESTURE_CORPUS LARGE_INPUTS\n", argv[0]);
        return 2;
    }
    // Starts at 2 because argv[1] is only read from. The folders must exist before the seeds are
    // written, as ofstream makes none.
    for (int i = 2; i < 5; ++i) fs::create_directories(argv[i]);
    PlayerSeeds(argv[2]);
    GestureSeeds(argv[1], argv[3], argv[4]);
    return 0;
}
