/*
 * Keeps one process-wide list of file tables and answers lookups by scanning it in registration
 * order, comparing paths exactly as written.
 */
#include "platform/data/EmbeddedFiles.hpp"

namespace ff {

namespace {

// A function-local static is built on first use, so tables registered during static initialisation
// find the list ready, whichever unit runs first.
std::vector<std::span<const EmbeddedFile>>& Tables() {
    static std::vector<std::span<const EmbeddedFile>> tables;
    return tables;
}

}  // namespace

void EmbeddedFiles::Register(std::span<const EmbeddedFile> files) {
    Tables().push_back(files);
}

// When two tables hold the same path, the one registered earlier wins.
const EmbeddedFile* EmbeddedFiles::Find(std::string_view path) {
    for (const std::span<const EmbeddedFile> table : Tables())
        for (const EmbeddedFile& file : table)
            if (file.path == path) return &file;
    return nullptr;
}

std::vector<std::string> EmbeddedFiles::NamesIn(std::string_view folder) {
    std::vector<std::string> names;
    for (const std::span<const EmbeddedFile> table : Tables())
        for (const EmbeddedFile& file : table) {
            const std::string_view path = file.path;
            // The slash test keeps "/assets/scenes2/A.json" out of "/assets/scenes"; `folder` must
            // come without a trailing slash.
            if (path.size() <= folder.size() + 1 || !path.starts_with(folder) || path[folder.size()] != '/')
                continue;
            const std::string_view name = path.substr(folder.size() + 1);
            if (name.find('/') == std::string_view::npos) names.emplace_back(name);
        }
    return names;
}

}  // namespace ff
