#pragma once
// A file of the player's that cannot be read is never deleted: it is moved aside
// (engine::SetDamagedFileAside) and the game starts that record afresh, with a line in the log.
#include <string>

// Moves `path` aside and logs "Damaged <what> <path> (<reason>) kept as <aside>; starting a new
// record"; false, with a log line, when it could not be moved (then it must be left alone).
bool SetAsideDamaged(const std::string& path, const std::string& what, const std::string& reason);
