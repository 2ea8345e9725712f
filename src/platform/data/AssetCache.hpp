#pragma once
// What asset databases share: each asset file's text and parsed document,
// and the assets made from that file alone (sound clips, which take long to
// synthesise). A new database — a new fight of the simulator, the same scene
// loaded again — then reads the file but parses and synthesises nothing it
// has seen before. Entries are keyed by the file's path and checked against
// its content at every read, so a file changed on disk is parsed afresh.
// Single-threaded, like the game loop.

#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/data/Json.hpp"

namespace ff {

// One asset file as last read.
class AssetFile {
  public:
    AssetFile(std::string text, Json document) : text_(std::move(text)), document_(std::move(document)) {}
    AssetFile(const AssetFile&) = delete;
    AssetFile& operator=(const AssetFile&) = delete;

    const std::string& Text() const { return text_; }
    const Json& Document() const { return document_; }

    // The asset of `type` made from this content, if one was kept.
    std::shared_ptr<const void> Product(std::type_index type) const;
    void KeepProduct(std::type_index type, std::shared_ptr<const void> asset);

  private:
    std::string text_;
    Json document_;
    std::map<std::type_index, std::shared_ptr<const void>> products_;
};

class AssetCache {
  public:
    // The one the game's databases share unless they are given another.
    static const std::shared_ptr<AssetCache>& Shared();

    // Reads `path` and hands out its file, parsed once per content. nullptr
    // with `error` ("<file>: no such asset" or the parse error, naming
    // `file`) when it cannot be read or is not valid JSON.
    std::shared_ptr<AssetFile> Read(const std::string& path, const std::string& file, std::string& error);

    size_t FileCount() const { return files_.size(); }
    int Parses() const { return parses_; }

  private:
    std::map<std::string, std::shared_ptr<AssetFile>, std::less<>> files_;
    int parses_ = 0;
};

}  // namespace ff
