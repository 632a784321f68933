// The server finds the game's data folder without the engine; it must land where the game's
// own look-up (SDL's per-user folder) lands.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "server/store/data_folder_path.h"
#include "tests/support/test_support.h"

using leaderboard::DefaultDatabaseAddress;
using leaderboard::GameDataFolder;

namespace {

// The returned function owns the map, so the pointers it hands out stay valid as long as it lives.
// A name that is missing gives null, while one set to "" gives an empty string, and the cases
// below need both.
leaderboard::EnvironmentLookup Env(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> const char* {
        const auto it = values.find(name);
        return it == values.end() ? nullptr : it->second.c_str();
    };
}

TEST(DataFolderPath, FollowsTheGamesOrderOfLookUps) {
    struct Case { std::map<std::string, std::string> env; std::string folder; };
    // The game's own variable wins and is used as it stands, less its final slash. When it is
    // empty it counts as unset and XDG_DATA_HOME is next, then HOME with .local/share. A HOME of
    // "/" must not lead to a double slash.
    for (const Case& c : std::vector<Case>{
             {{{"ARCWYN_DATA_DIR", "/srv/arcwyn/"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/srv/arcwyn"},
             {{{"ARCWYN_DATA_DIR", ""}, {"XDG_DATA_HOME", "/x/"}, {"HOME", "/h"}}, "/x/Arcwyn/arcwyn"},
             {{{"HOME", "/home/ann"}}, "/home/ann/.local/share/Arcwyn/arcwyn"},
             {{{"HOME", "/"}}, "/.local/share/Arcwyn/arcwyn"},
         }) {
        EXPECT_EQ(GameDataFolder(Env(c.env)), c.folder);
    }
    EXPECT_EQ(DefaultDatabaseAddress(Env({{"ARCWYN_DATA_DIR", "/d"}})), "sqlite:/d/leaderboard.sqlite3");
    // With no variable set, only the last 7 characters of the folder are fixed.
    const std::string noHome = GameDataFolder(Env({}));
    EXPECT_EQ(noHome.substr(noHome.size() - 7), "/arcwyn") << noHome;
}

TEST(DataFolderPath, MatchesTheFolderTheGameUses) {
    const std::string root = testing_support::MakeTempDir("data-folder-path");
    // SDL does not know this variable, so leaving it set would make the two look-ups differ.
    unsetenv("ARCWYN_DATA_DIR");
    for (const char* xdg : {"", "/xdg", "/xdg/"}) {
        const std::string home = root + "/home", xdgHome = *xdg ? root + xdg : "";
        setenv("HOME", home.c_str(), 1);
        if (*xdg) setenv("XDG_DATA_HOME", xdgHome.c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        // SDL creates the folder it names, which is why HOME and XDG_DATA_HOME point below a
        // temporary root. The string belongs to the caller and is released with SDL_free.
        char* pref = SDL_GetPrefPath("Arcwyn", "arcwyn");
        ASSERT_NE(pref, nullptr) << SDL_GetError();
        std::string sdl = pref;
        SDL_free(pref);
        // SDL's path ends in a slash and GameDataFolder's does not, so one is added. Called
        // without arguments, GameDataFolder reads the real environment set just above.
        EXPECT_EQ(GameDataFolder() + "/", sdl) << "XDG_DATA_HOME=" << xdgHome;
    }
}

}  // namespace
