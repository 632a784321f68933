#pragma once
// The files of the data folder a run depends on (the preferences with the player's settings,
// the drawings the player taught the game), carried in its recording so that a replay in
// another data folder (the verifier's, a viewer's) plays the same. The recorder writes the
// registered files after every start line ("file NAME VALUE", run_script.h); a replay lays them
// out in its own folder before the first frame. The preferences ("prefs.json") are always
// carried; game code registers what else its scenes read:
//   static const engine::CarriedFiles learnedDrawings{"*.xml"};
#include <string>
#include <utility>
#include <vector>

#include "engine/replay/run_script.h"

namespace engine {

class CarriedFiles {
public:
    // Registered while the object lives; `pattern` as ListFiles takes it.
    explicit CarriedFiles(std::string pattern);
    ~CarriedFiles();
    CarriedFiles(const CarriedFiles&) = delete;
    CarriedFiles& operator=(const CarriedFiles&) = delete;

    // The registered files found in `folder` (names and contents), sorted by name; empty files
    // and files over a recording line's bound are left out.
    static std::vector<std::pair<std::string, std::string>> Read(const std::string& folder);
    // Whether a registered pattern covers the file name.
    static bool Covers(const std::string& name);

private:
    std::string pattern_;
};

// Writes the files `script` carries into `folder` (a replay's own data folder, which becomes
// the data folder) and makes the preferences be read again. False, with the reason, when the
// recording names a file no registered pattern covers or a file cannot be written.
bool LayOutRunFiles(const RunScript& script, const std::string& folder, std::string& why);

}  // namespace engine
