#pragma once
// The game's version: a hash of its code and resources made by the build (cmake/game_version.cmake),
// the same for the desktop and the browser build of one source tree. Recordings carry it, and a
// run is judged only by the game of the same version.
namespace Arcwyn {
const char* GameVersion();
}  // namespace Arcwyn
