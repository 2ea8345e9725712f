#pragma once
// Files built into the program. The browser page carries its assets and its
// glyph atlas this way: they are read in place from the program's memory,
// with no file system to set up at start and no copy into one. A build that
// embeds files links a table generated at build time (cmake/EmbedFiles.py),
// which registers itself before main; the file readers (AssetCache,
// AssetDatabase::KeysIn, MappedFile) look there before the disk.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ff {

struct EmbeddedFile {
    std::string_view path;  // absolute, '/'-separated: "/assets/scenes/Fight.json"
    std::string_view bytes;
};

class EmbeddedFiles {
  public:
    // Adds a table (kept by reference: it lives as long as the program).
    static void Register(std::span<const EmbeddedFile> files);
    // The file at `path`, or nullptr.
    static const EmbeddedFile* Find(std::string_view path);
    // The names of the files directly inside `folder` ("/assets/scenes" ->
    // "Fight.json", ...), in no particular order.
    static std::vector<std::string> NamesIn(std::string_view folder);
};

// Registers a generated table before main; the table's unit holds one.
struct EmbeddedFilesRegistration {
    explicit EmbeddedFilesRegistration(std::span<const EmbeddedFile> files) {
        EmbeddedFiles::Register(files);
    }
};

}  // namespace ff
