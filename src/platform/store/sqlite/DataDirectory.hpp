#pragma once
// Where saved progress lives on this device, and making sure we can write there.

#include <string>

namespace ff {

// The per-user data folder of the game, with a trailing separator, created if
// missing; empty when the platform offers none.
std::string DefaultDataDirectory();

// Creates `path` and its parents as needed; true when it is a directory we can
// write files in.
bool EnsureDirectory(const std::string& path);

}  // namespace ff
