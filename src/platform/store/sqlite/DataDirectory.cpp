#include "platform/store/sqlite/DataDirectory.hpp"

#include <SDL.h>

#include <cstdio>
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
    if (!fs::is_directory(path, ec)) return false;
    // Permission bits do not tell the whole story (read-only mounts, root),
    // so try what the store will do: create a file.
    const fs::path probe = fs::path(path) / ".write-probe";
    std::FILE* file = std::fopen(probe.string().c_str(), "wb");
    if (file == nullptr) return false;
    std::fclose(file);
    fs::remove(probe, ec);
    return true;
}

}  // namespace ff
