#pragma once
// Where saved progress lives on this device.

#include <string>

namespace ff {

// The per-user data folder of the game, with a trailing separator, created if
// missing; empty when the platform offers none.
std::string DefaultDataDirectory();

// Creates `path` and its parents as needed; true when it is a directory
// (whether it can be written is found out by the lock of the progress file).
bool EnsureDirectory(const std::string& path);

}  // namespace ff
