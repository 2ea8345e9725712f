#include "platform/data/AssetDatabase.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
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

namespace {

// Builds the document like Json::parse but hands a syntax error (or a number
// out of range) to us instead of throwing it, so the loader works the same in
// builds without exception support (the browser's).
class ReportingDomParser : public nlohmann::detail::json_sax_dom_parser<Json> {
  public:
    explicit ReportingDomParser(Json& out) : json_sax_dom_parser(out, false) {}

    template <class Exception>
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const Exception& e) {
        message = e.what();
        return false;
    }

    std::string message;
};

}  // namespace

bool ParseJsonText(const std::string& text, const std::string& file, Json& out, std::string& error) {
    Json document;
    ReportingDomParser parser(document);
    const bool strict = true, ignoreComments = true;
    if (Json::sax_parse(text, &parser, nlohmann::detail::input_format_t::json, strict, ignoreComments) &&
        parser.message.empty()) {
        out = std::move(document);
        return true;
    }
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> keep the human part.
    std::string what = parser.message.empty() ? "incomplete document" : parser.message;
    if (const size_t at = what.find("parse error"); at != std::string::npos) what = what.substr(at);
    error = file + ": not valid JSON: " + what;
    return false;
}

bool AssetDatabase::ReadDocument(std::string_view key, Json& out, std::string& error) const {
    const std::string file = FileOf(key);
    if (!IsValidKey(key)) {
        error = "\"" + std::string(key) + "\" is not an asset name";
        return false;
    }
    std::ifstream in(root_ + "/" + std::string(key) + ".json", std::ios::binary);
    if (!in) {
        error = file + ": no such asset";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return ParseJsonText(buffer.str(), file, out, error);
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
    Json document;
    std::string error;
    if (!ReadDocument(key, document, error)) {
        requester.Fail(error);
        return nullptr;
    }
    LoadContext ctx(requester.GetWorld(), this, FileOf(key));
    if (!document.is_object() || !document.contains("type") || document["type"] != type.name) {
        ctx.Fail("expected an asset of \"type\": \"" + type.name + "\"");
        requester.AdoptError(ctx.Error());
        return nullptr;
    }
    loading_.insert(std::string(key));
    std::shared_ptr<const void> asset = type.loadAsset(document, ctx);
    loading_.erase(loading_.find(key));
    if (!asset) {
        requester.AdoptError(ctx.Error());
        return nullptr;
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
