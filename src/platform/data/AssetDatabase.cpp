#include "platform/data/AssetDatabase.hpp"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "platform/data/LoadContext.hpp"

namespace ff {

namespace {
// Which key each loaded asset came from, for dumps and messages.
std::unordered_map<const void*, std::string>& KeyTable() {
    static std::unordered_map<const void*, std::string> table;
    return table;
}
}  // namespace

bool AssetDatabase::IsValidKey(std::string_view key) {
    if (key.empty() || key.front() == '/' || key.back() == '/') return false;
    char previous = '/';
    for (char c : key) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-';
        if (!plain && c != '/') return false;
        if (c == '/' && previous == '/') return false;
        previous = c;
    }
    return true;
}

bool ParseJsonText(const std::string& text, const std::string& file, Json& out, std::string& error) {
    try {
        out = Json::parse(text, nullptr, true, true);
        return true;
    } catch (const Json::exception& e) {  // parse errors, and numbers out of range
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> keep the human part.
        std::string what = e.what();
        if (const size_t at = what.find("parse error"); at != std::string::npos) what = what.substr(at);
        error = file + ": not valid JSON: " + what;
        return false;
    }
}

std::shared_ptr<AssetFile> AssetDatabase::ReadFile(std::string_view key, std::string& error) const {
    if (!IsValidKey(key)) {
        error = "\"" + std::string(key) + "\" is not an asset name";
        return nullptr;
    }
    return files_->Read(root_ + "/" + std::string(key) + ".json", FileOf(key), error);
}

std::shared_ptr<const void> AssetDatabase::Load(std::string_view key, const TypeInfo& type,
                                                LoadContext& requester) {
    if (const auto it = cache_.find(key); it != cache_.end()) return it->second;
    if (!IsValidKey(key)) {
        requester.Fail("\"" + std::string(key) + "\" is not an asset name");
        return nullptr;
    }
    if (loading_.contains(key)) {
        requester.Fail("asset \"" + std::string(key) + "\" refers to itself");
        return nullptr;
    }
    std::string error;
    const std::shared_ptr<AssetFile> file = ReadFile(key, error);
    if (!file) {
        requester.Fail(error);
        return nullptr;
    }
    const Json& document = file->Document();
    LoadContext ctx(requester.GetWorld(), this, FileOf(key));
    if (!document.is_object() || !document.contains("type") || document["type"] != type.name) {
        ctx.Fail("expected an asset of \"type\": \"" + type.name + "\"");
        requester.AdoptError(ctx.Error());
        return nullptr;
    }
    std::shared_ptr<const void> asset = type.selfContained ? file->Product(type.type) : nullptr;
    if (!asset) {
        loading_.insert(std::string(key));
        asset = type.loadAsset(document, ctx);
        loading_.erase(loading_.find(key));
        if (!asset) {
            requester.AdoptError(ctx.Error());
            return nullptr;
        }
        if (type.selfContained) file->KeepProduct(type.type, asset);
    }
    KeyTable()[asset.get()] = std::string(key);
    cache_.emplace(std::string(key), asset);
    return asset;
}

std::vector<std::string> AssetDatabase::KeysIn(std::string_view folder) const {
    std::vector<std::string> keys;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root_ + "/" + std::string(folder), ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string key = std::string(folder) + "/" + entry.path().stem().string();
        if (IsValidKey(key)) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::string AssetDatabase::KeyOf(const void* asset) {
    const auto it = KeyTable().find(asset);
    return it == KeyTable().end() ? std::string() : it->second;
}

}  // namespace ff
