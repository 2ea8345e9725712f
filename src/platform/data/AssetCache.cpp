/*
 * Gives out asset files that are parsed once per content. Read loads the text at every call, from
 * the files built into the program or else from disk, and parses it only when it differs from the
 * entry kept under that path. An entry also holds the assets made from it, so replacing the entry
 * drops them from the cache too.
 */
#include "platform/data/AssetCache.hpp"

#include <cstdio>
#include <memory>

#include "platform/data/AssetDatabase.hpp"
#include "platform/data/EmbeddedFiles.hpp"

namespace ff {

std::shared_ptr<const void> AssetFile::Product(std::type_index type) const {
    const auto it = products_.find(type);
    return it == products_.end() ? nullptr : it->second;
}

void AssetFile::KeepProduct(std::type_index type, std::shared_ptr<const void> asset) {
    products_[type] = std::move(asset);
}

namespace {

// The file built into the program, or the one on disk in large pieces (a
// stream copy goes through the stream library a few bytes at a time).
bool ReadText(const std::string& path, std::string& text) {
    if (const EmbeddedFile* embedded = EmbeddedFiles::Find(path)) {
        text.assign(embedded->bytes);
        return true;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    char piece[16384];
    size_t got = 0;
    while ((got = std::fread(piece, 1, sizeof piece, file.get())) > 0)
        text.append(piece, got);
    // fread returns 0 at the end of the file and on an error alike; ferror tells the two apart.
    return std::ferror(file.get()) == 0;
}

}  // namespace

const std::shared_ptr<AssetCache>& AssetCache::Shared() {
    static const std::shared_ptr<AssetCache> shared = std::make_shared<AssetCache>();
    return shared;
}

std::shared_ptr<AssetFile> AssetCache::Read(const std::string& path, const std::string& file,
                                            std::string& error) {
    std::string text;
    if (!ReadText(path, text)) {
        error = file + ": no such asset";
        return nullptr;
    }
    const auto it = files_.find(path);
    if (it != files_.end() && it->second->Text() == text) return it->second;
    Json document;
    // A failed parse returns before files_ is touched, so the last good entry stays.
    if (!ParseJsonText(text, file, document, error)) return nullptr;
    ++parses_;
    auto entry = std::make_shared<AssetFile>(std::move(text), std::move(document));
    // Takes the place of an entry whose text has changed; whoever still holds the old one keeps it
    // alive through the shared_ptr.
    files_[path] = entry;
    return entry;
}

}  // namespace ff
