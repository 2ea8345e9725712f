/*
 * Finds the game's data folder through SDL and creates directories on request.
 */
#include "platform/store/sqlite/DataDirectory.hpp"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace ff {

std::string DefaultDataDirectory() {
    char* raw = SDL_GetPrefPath("fistfight", "fistfight");
    if (raw == nullptr) return {};
    std::string dir(raw);
    SDL_free(raw);
    return dir;
}

bool EnsureDirectory(const std::string& path) {
    if (path.empty()) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(path, ec);
    // Checked afresh because create_directories also returns false, without an error, when the
    // directory already exists.
    return fs::is_directory(path, ec);
}

}  // namespace ff
