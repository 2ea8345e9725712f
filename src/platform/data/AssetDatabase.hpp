#pragma once
// Read-only shared assets (configuration records, materials, sounds,
// animations, templates) loaded once by key from assets/<key>.json and
// shared by reference. A key is a relative name made of letters, digits,
// '_', '-' and '/': it can never leave the asset folder.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Json.hpp"

namespace ff {

struct TypeInfo;
class LoadContext;
class World;

class AssetDatabase {
  public:
    explicit AssetDatabase(std::string rootDirectory) : root_(std::move(rootDirectory)) {}
    // Scene builders and templates keep its address.
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    const std::string& Root() const { return root_; }
    static bool IsValidKey(std::string_view key);

    // The asset of `key`, whose file must say "type": type.name. Errors go to
    // `requester`; a key that names an asset of another type is one of them.
    std::shared_ptr<const void> Load(std::string_view key, const TypeInfo& type, LoadContext& requester);
    template <typename T>
    std::shared_ptr<const T> Get(std::string_view key, World* world, std::string& error);

    // Reads and parses assets/<key>.json (comments allowed).
    bool ReadDocument(std::string_view key, Json& out, std::string& error) const;
    // Keys of the .json files directly inside a folder, sorted ("scenes" -> "scenes/Fight", ...).
    std::vector<std::string> KeysIn(std::string_view folder) const;
    static std::string FileOf(std::string_view key) { return "assets/" + std::string(key) + ".json"; }

    // The key a loaded asset came from ("" for inline assets). The key is
    // carried by the asset's shared ownership, so it lives exactly as long as
    // the asset and no table of addresses outlives either.
    static std::string KeyOf(const std::shared_ptr<const void>& asset);

  private:
    struct CachedAsset {
        std::shared_ptr<const void> asset;
        const TypeInfo* type;
    };
    std::string root_;
    std::map<std::string, CachedAsset, std::less<>> cache_;
    std::set<std::string, std::less<>> loading_;
};

// How deep lists and objects may nest in a document: far above any shipped
// file (14), and low enough that the loader's recursive walks of a document
// and of the object tree built from it stay well inside the stack.
inline constexpr size_t kMaxJsonDepth = 128;

// Parses JSON text with comments; on failure fills `error` with position and
// reason. A document nested deeper than kMaxJsonDepth is refused.
bool ParseJsonText(const std::string& text, const std::string& file, Json& out, std::string& error);

}  // namespace ff

#include "platform/data/TypeRegistry.hpp"

namespace ff {
template <typename T>
std::shared_ptr<const T> AssetDatabase::Get(std::string_view key, World* world, std::string& error) {
    const TypeInfo* type = TypeRegistry::Instance().Of<T>();
    if (!type) {
        error = "asset type not registered";
        return nullptr;
    }
    LoadContext ctx(world, this, FileOf(key));
    auto asset = Load(key, *type, ctx);
    if (!asset) error = ctx.Error();
    return std::static_pointer_cast<const T>(asset);
}
}  // namespace ff
