#include "platform/data/AssetCache.hpp"

#include <fstream>
#include <sstream>

#include "platform/data/AssetDatabase.hpp"

namespace ff {

std::shared_ptr<const void> AssetFile::Product(std::type_index type) const {
    const auto it = products_.find(type);
    return it == products_.end() ? nullptr : it->second;
}

void AssetFile::KeepProduct(std::type_index type, std::shared_ptr<const void> asset) {
    products_[type] = std::move(asset);
}

const std::shared_ptr<AssetCache>& AssetCache::Shared() {
    static const std::shared_ptr<AssetCache> shared = std::make_shared<AssetCache>();
    return shared;
}

std::shared_ptr<AssetFile> AssetCache::Read(const std::string& path, const std::string& file,
                                            std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = file + ": no such asset";
        return nullptr;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = std::move(buffer).str();
    const auto it = files_.find(path);
    if (it != files_.end() && it->second->Text() == text) return it->second;
    Json document;
    if (!ParseJsonText(text, file, document, error)) return nullptr;
    ++parses_;
    auto entry = std::make_shared<AssetFile>(std::move(text), std::move(document));
    files_[path] = entry;
    return entry;
}

}  // namespace ff
