/*
 * Turns asset keys into loaded, shared objects. Load looks in the database's own cache, then gets
 * the parsed file through files_, checks its "type" and has the type's loader build the asset,
 * which may come back to Load for the assets it refers to. The result is wrapped so that its key
 * travels with the pointer, where KeyOf finds it again. ParseJsonText limits the depth of a
 * document before any recursive code walks it.
 */
#include "platform/data/AssetDatabase.hpp"

#include <algorithm>
#include <filesystem>

#include "platform/data/EmbeddedFiles.hpp"
#include "platform/data/LoadContext.hpp"

namespace ff {

namespace {

// The owner of a loaded asset, held in its shared_ptr's control block as the
// deleter: every copy and cast of the pointer reaches it (std::get_deleter),
// and it goes when the last of them does.
struct KeyedOwner {
    std::string key;
    std::shared_ptr<const void> asset;
    // The pointer is ignored, because the object is owned through `asset`: letting go of that
    // share frees the object if it was the last one.
    void operator()(const void*) { asset.reset(); }
};

std::string WrongType(std::string_view key, std::string_view actual, std::string_view expected) {
    return "\"" + std::string(key) + "\" is an asset of type " + std::string(actual) + ", expected " +
           std::string(expected);
}

// The JSON path of the first list or object nested deeper than `limit`, or "".
// Walks with its own stack: the document may be far too deep for recursion.
std::string PathNestedDeeperThan(const Json& root, size_t limit) {
    struct Level {
        const Json* value;
        Json::const_iterator next;
        size_t index;
        std::string name;
    };
    if (!root.is_structured()) return "";
    std::vector<Level> levels;
    levels.push_back({&root, root.cbegin(), 0, ""});
    while (!levels.empty()) {
        Level& top = levels.back();
        if (top.next == top.value->cend()) {
            levels.pop_back();
            continue;
        }
        const Json& child = *top.next;
        std::string name = top.value->is_object() ? top.next.key() : std::to_string(top.index);
        // Both steps must come before the push_back below, which may move the levels and leave
        // `top` dangling.
        ++top.next;
        ++top.index;
        if (!child.is_structured()) continue;
        // The root counts as level 1, so a list or object found here would be level limit + 1.
        // With a limit of 2, {"a": [[1]]} stops at the inner list and gives "/a/0"; the root adds
        // no name to the path.
        if (levels.size() >= limit) {
            std::string path;
            for (size_t i = 1; i < levels.size(); ++i)
                path += "/" + levels[i].name;
            return path + "/" + name;
        }
        levels.push_back({&child, child.cbegin(), 0, std::move(name)});
    }
    return "";
}

}  // namespace

bool AssetDatabase::IsValidKey(std::string_view key) {
    if (key.empty() || key.front() == '/' || key.back() == '/') return false;
    char previous = '/';
    for (char c : key) {
        // A dot is not allowed, so ".." cannot occur; with no leading or doubled '/' either, the
        // key stays a path below the root.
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

    // sax_parse is a template on the handler's type, so this hides the base class's parse_error
    // without being virtual. Returning false stops the parse.
    template <class Exception>
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const Exception& e) {
        message = e.what();
        return false;
    }

    std::string message;
};

}  // namespace

bool ParseJsonText(const std::string& text, const std::string& file, Json& out, std::string& error) {
    // Parsed into a local, so `out` changes only when the text is valid and not too deep.
    Json document;
    ReportingDomParser parser(document);
    const bool strict = true, ignoreComments = true;
    if (Json::sax_parse(text, &parser, nlohmann::detail::input_format_t::json, strict, ignoreComments) &&
        parser.message.empty()) {
        // The parser and the document's destructor need no stack per level;
        // everything that reads a document after this point does.
        if (const std::string path = PathNestedDeeperThan(document, kMaxJsonDepth); !path.empty()) {
            error = file + ": " + path + ": lists and objects nested deeper than " +
                    std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        out = std::move(document);
        return true;
    }
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> keep the human part.
    std::string what = parser.message.empty() ? "incomplete document" : parser.message;
    // A message without these words, such as the one for a number out of range, is kept whole.
    if (const size_t at = what.find("parse error"); at != std::string::npos) what = what.substr(at);
    error = file + ": not valid JSON: " + what;
    return false;
}

std::shared_ptr<AssetFile> AssetDatabase::ReadFile(std::string_view key, std::string& error) const {
    if (!IsValidKey(key)) {
        error = "\"" + std::string(key) + "\" is not an asset name";
        return nullptr;
    }
    return files_->Read(root_ + "/" + std::string(key) + ".json", FileOf(key), error);
}

// Only successes enter cache_, so a key that failed is tried again at the next request. Errors
// inside the file are gathered in a context that names that file and then handed to the requester.
std::shared_ptr<const void> AssetDatabase::Load(std::string_view key, const TypeInfo& type,
                                                LoadContext& requester) {
    if (const auto it = cache_.find(key); it != cache_.end()) {
        if (it->second.type == &type) return it->second.asset;
        requester.Fail(WrongType(key, it->second.type->name, type.name));
        return nullptr;
    }
    if (!IsValidKey(key)) {
        requester.Fail("\"" + std::string(key) + "\" is not an asset name");
        return nullptr;
    }
    // If A refers to B and B back to A, the second request for A is caught here, before the
    // recursion can go on. cache_ cannot tell, since A enters it only once finished.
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
    if (!document.is_object() || !document.contains("type") || !document["type"].is_string()) {
        ctx.Fail("expected an asset of \"type\": \"" + type.name + "\"");
        requester.AdoptError(ctx.Error());
        return nullptr;
    }
    if (const std::string& actual = document["type"].get_ref<const std::string&>(); actual != type.name) {
        requester.Fail(WrongType(key, actual, type.name));
        return nullptr;
    }
    // A self-contained asset depends on its file alone, so one built earlier, perhaps for another
    // database, serves again.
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
    // Same address, separate ownership: the wrapper has a control block of its own that carries
    // the key and a share of the asset. The file keeps the unwrapped pointer.
    std::shared_ptr<const void> keyed(asset.get(), KeyedOwner{std::string(key), asset});
    cache_.emplace(std::string(key), CachedAsset{keyed, &type});
    return keyed;
}

std::vector<std::string> AssetDatabase::KeysIn(std::string_view folder) const {
    std::vector<std::string> keys;
    const auto add = [&](std::string_view stem) {
        const std::string key = std::string(folder) + "/" + std::string(stem);
        if (!stem.empty() && IsValidKey(key)) keys.push_back(key);
    };
    const std::string path = root_ + "/" + std::string(folder);
    for (const std::string& name : EmbeddedFiles::NamesIn(path))
        if (name.ends_with(".json")) add(std::string_view(name).substr(0, name.size() - 5));
    std::error_code ec;
    // With the error code passed in, a folder that is missing on disk yields no entries instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(path, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") add(entry.path().stem().string());
    std::sort(keys.begin(), keys.end());
    // unique drops only neighbours, so it needs the sort; a key found both in the program and on
    // disk is then listed once.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

std::string AssetDatabase::KeyOf(const std::shared_ptr<const void>& asset) {
    // Null for an empty pointer and for one with another kind of deleter, hence the empty key.
    const KeyedOwner* owner = std::get_deleter<KeyedOwner>(asset);
    return owner ? owner->key : std::string();
}

}  // namespace ff
