#pragma once
// A file of the player's that cannot be read is never deleted: it is moved aside to the first
// free name of "<path>.damaged", "<path>.damaged.2", ... (never replacing one kept before), and
// the game starts that record afresh.
#include <string>

// Moves `path` aside and logs "Damaged <what> <path> (<reason>) kept as <aside>; starting a new
// record"; false, with a log line, when it could not be moved.
bool SetAsideDamaged(const std::string& path, const std::string& what, const std::string& reason);
